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
#include "workbench/catalog/critical_error.hpp"
#include "workbench/catalog/file_names.hpp"
#include "workbench/catalog/loaded_catalog.hpp"
#include "workbench/session/settings.hpp"
#include "workbench/session/sort_keys.hpp"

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
