#pragma once
// The view window that entry pages are shown in, as the browse view and the per-entry questions
// of Delete, Extract and Move show them.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "kit/owned_window.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/session/session.hpp"

namespace tarv::workbench {

// Rows 1 to R-2, no border, closed when the result goes; the fatal error exit when it cannot be
// opened.
kit::OwnedWindow open_view_window(Frame& frame);

// The lines of an entry that the view window holds: the screen's rows less 3.
std::size_t page_rows(const Frame& frame);

// Clears the registered view window (the active window when none is registered), shows "Entry n"
// on the menu bar and the page's lines, cut at the window's edge (tabs expanded).
void show_entry_page(Frame& frame, const EntryPage& page, long number);

// Puts "F1 - HELP" back on the status line over what a view wrote there.
void restore_help_text(Frame& frame);

// Registers an open view window with the frame while it lives, so that a resize lays the window
// out again over rows 1 to R-2 and then calls `redraw`, which draws the page anew.
class ViewRegistration {
public:
    ViewRegistration(Frame& frame, kit::WindowHandle window, std::function<void()> redraw);
    ~ViewRegistration();
    ViewRegistration(const ViewRegistration&) = delete;
    ViewRegistration& operator=(const ViewRegistration&) = delete;

private:
    Frame& frame_;
    kit::WindowHandle previous_window_;
    std::function<void()> previous_redraw_;
};

// After a resize: the registered view window laid out at the frame's size and redrawn by its
// view. Nothing when no view window is open.
void follow_view_window(Frame& frame);

// After a resize: the entry at `offset` read again for as many lines as the view window holds
// now and shown as entry `number`. The view's own page is left alone (it may be in the middle of
// being printed). False, with nothing drawn, when the catalog cannot be read now; the view's
// next read reports the failure.
bool show_entry_again(Frame& frame, const CatalogSource& source, std::int64_t offset, long number);

} // namespace tarv::workbench
