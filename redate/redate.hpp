#pragma once
// The file date setter: shows a file's date and time stamp in a window and sets the one typed,
// for one file or for every file matching a DOS wildcard pattern.

#include "kit/screen.hpp"
#include "platform/file_stamp.hpp"

#include <functional>
#include <string>

namespace tarv::redate {

// The local date and time now (injected so that tests fix it).
using Clock = std::function<platform::DosStamp()>;

struct Outcome {
    int status = 0;           // the program's exit status
    bool keep_screen = false; // the plain screen holds messages that must stay
};

// The text printed when the program is started without a file name (exit status 1).
constexpr const char* kUsage = "\n Format: REDATE [d:][path]filename\n";

// Runs the program for one parameter on the screen, then does what the exit handler does:
// closes every window and, unless messages must stay, clears the plain screen.
Outcome run(kit::Screen& screen, const std::string& parameter, const Clock& clock);

} // namespace tarv::redate
