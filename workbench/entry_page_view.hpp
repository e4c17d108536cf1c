#pragma once
// The view window that entry pages are shown in, as the browse view and the per-entry questions
// of Delete, Extract and Move show them.

#include "workbench/entry_page.hpp"
#include "workbench/session.hpp"

namespace tarv::workbench {

// Rows 1 to R-2, no border; the fatal error exit when it cannot be opened.
kit::WindowHandle open_view_window(Frame& frame);

// Clears the active window, shows "Entry n" on the menu bar and the page's lines, cut at the
// window's edge (tabs expanded).
void show_entry_page(Frame& frame, const EntryPage& page, long number);

// Puts "F1 - HELP" back on the status line over what a view wrote there.
void restore_help_text(Frame& frame);

} // namespace tarv::workbench
