#pragma once
// The date window for one file: the stamp now, a form for the new one, and the result message.

#include "kit/screen.hpp"
#include "redate/date_fields.hpp"

#include <string>

namespace tarv::redate {

enum class WindowResult {
    Set,      // the new stamp was set (or the form was left with Esc): go on
    NotSet,   // the stamp could not be set; reported, the run goes on
    NotFound, // the file could not be opened: reported, the run ends
};

struct RunState {
    NewFields fields;
    DateChecks checks;
    bool keep_screen = false;
    std::string failures; // the messages of files whose stamp could not be set, kept to the end
};

struct Target {
    std::string path;      // the file to open
    std::string shown;     // its name as shown (upper case)
    std::string not_found; // the name in the cannot-find message (the pattern for a wildcard run)
};

WindowResult date_window(kit::Screen& screen, const Target& target, RunState& state);

// A title of at least 19 columns that fits the 80-column screen: a longer path loses its start,
// which is replaced by "...".
std::string window_title(const std::string& path);

} // namespace tarv::redate
