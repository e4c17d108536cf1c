#pragma once
// The workbench's state for the whole run, split by what it is: the screen and the windows the
// main loop owns, the names of every file, the settings of the configuration file, and the
// catalog that is loaded. Commands take the parts they work on.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/template_table.hpp"
#include "kit/help_window.hpp"
#include "kit/screen.hpp"
#include "platform/binary_file.hpp"
#include "platform/file_identity.hpp"
#include "platform/file_stamp.hpp"
#include "workbench/critical_error.hpp"
#include "workbench/file_names.hpp"
#include "workbench/settings.hpp"
#include "workbench/sort_keys.hpp"

namespace tarv::workbench {

// The screen with the windows the main loop keeps open under every command. Row 0 holds the
// menu bar, the last row (rows - 1) the status line.
struct Frame {
    explicit Frame(kit::Screen& s) : screen(s) {}

    kit::Screen& screen;
    int rows = 25;
    int cols = 80;
    kit::WindowHandle background = 0;
    kit::WindowHandle menu_bar = 0;
    int catalog_name_width = 0; // columns the catalog name took on the status line
    int entry_count_width = 0;  // columns the entry count took at the status line's right
    long entry_count_shown = 0; // the count shown there

    // A text a view put on the status line (its keys, a prompt), kept as columns from the
    // line's centre so that the line can be drawn anew with it at another width.
    struct StatusNote {
        int from_centre = 0;
        std::string text; // empty: none
        std::uint8_t attr = 0;
    };
    StatusNote status_note;
    // The full-screen view window while a view has one open (0 when none), and what draws its
    // page anew once a resize has laid the window out again.
    kit::WindowHandle view_window = 0;
    std::function<void()> redraw_view;
};

// The catalog the index was built from: the template it is read with, its counts and flags.
struct LoadedCatalog {
    TemplateTable table;       // the template in force
    bool loaded = false;       // an index with entries has been built
    bool saved = true;         // the catalog file holds every change of the index
    bool index_in_use = false; // the index file is ours to delete at the end
    long entry_count = 0;      // shown on the status line
    long entry_total = 0;      // records in the index
    std::optional<platform::FileTime> catalog_time; // the catalog's stamp when it was indexed
    // The catalog file as it was when the index was built: the index's offsets hold only as
    // long as the file is still this one.
    std::optional<platform::FileIdentity> identity;
    std::uint64_t preamble_end = 0;     // the text before the first entry, kept by Save and Convert
    long rejected = 0;                  // entries of the catalog file that are not in the index
    platform::ScratchGuard index_guard; // removes the index when a signal ends the run
};

// The search string and the date of the last search or date prompt, offered again next time.
struct PromptDefaults {
    std::string search;    // upper case, no trailing blanks
    std::string date_text; // mmddyy as typed
};

struct Session {
    explicit Session(kit::Screen& screen);

    Frame frame;
    FileNames names;
    Settings settings;
    LoadedCatalog catalog;
    PromptDefaults prompts;
    SortKeyFields sort_keys = kInitialSortKeys;
    CriticalError critical;
    kit::HelpDefinition help;
    bool help_defined = false;
};

} // namespace tarv::workbench
