#pragma once
// The workbench's state for the whole run: the screen, the names of its files, the settings,
// the template, the index and catalog streams, the flags and counts of the loaded catalog.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/index_record.hpp"
#include "common/template_table.hpp"
#include "kit/help_window.hpp"
#include "kit/screen.hpp"
#include "platform/binary_file.hpp"
#include "platform/file_stamp.hpp"
#include "platform/text_stream.hpp"
#include "workbench/critical_error.hpp"
#include "workbench/entry_page.hpp"
#include "workbench/file_names.hpp"
#include "workbench/selection.hpp"
#include "workbench/settings.hpp"

namespace tarv::workbench {

inline constexpr const char* kVersion = "1.3";
inline constexpr const char* kVersionDate = "February, 1993";

struct Workbench {
    explicit Workbench(kit::Screen& s);

    kit::Screen& screen;
    FileNames names;
    Settings settings;
    TemplateTable table;

    IndexRecord index;                 // the index stream
    platform::TextReader catalog;      // the catalog stream
    platform::ScratchGuard index_guard;  // removes the index when a signal ends the run

    Selection selection;
    EntryPage page;
    CriticalError critical;
    kit::HelpDefinition help;

    bool loaded = false;        // an index with entries has been built
    bool saved = true;          // the catalog file holds every change of the index
    bool index_in_use = false;  // the index file is ours to delete at the end
    bool help_defined = false;
    long entry_count = 0;
    long entry_total = 0;
    long current_entry = 0;
    std::optional<platform::FileTime> catalog_time;

    // The screen: the last row is rows - 1; the menu bar is row 0, the status line the last row.
    int rows = 25;
    int cols = 80;
    kit::WindowHandle background = 0;
    kit::WindowHandle menu_bar = 0;

    bool path_save_mode = false;  // the path window asks for the same-time setting too
    bool template_mode = false;   // the file pick list lists templates
};

} // namespace tarv::workbench
