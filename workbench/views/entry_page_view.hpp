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

} // namespace tarv::workbench
