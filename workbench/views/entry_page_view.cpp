/*
 * Opens and sizes the window that entry pages are drawn in, spanning rows 1 to rows-2 across the
 * full width, and lets an open view register itself with the frame so that a resize can lay that
 * window out again and have the view redraw its page.
 */
#include "workbench/views/entry_page_view.hpp"

#include <utility>

#include "kit/attributes.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/status_line.hpp"

namespace tarv::workbench {

namespace {

kit::WindowLayout view_layout(const Frame& frame) {
    // The fields run top, left, bottom, right: on a 25-row, 80-column frame the window spans rows
    // 1 to 23 and columns 0 to 79.
    return {1,
            0,
            frame.rows - 2,
            frame.cols - 1,
            kit::border::None,
            kit::attribute::EntryView,
            kit::attribute::EntryView};
}

} // namespace

kit::OwnedWindow open_view_window(Frame& frame) {
    kit::OwnedWindow window = kit::open_owned_window(frame.screen, view_layout(frame));
    if (!window.is_open())
        fatal_error_exit(frame.screen, "Error opening view window.");
    return window;
}

std::size_t page_rows(const Frame& frame) {
    // A 25-row screen gives 22 page lines.
    return static_cast<std::size_t>(frame.rows - 3);
}

void restore_help_text(Frame& frame) {
    StatusLine status(frame);
    status.show_at(frame.cols / 2 - 21, "                F1 - HELP                   ",
                   kit::attribute::StatusText);
    status.drop_note();
}

// The frame's previous window and redraw are swapped out and kept, so registrations nest: the
// destructor puts the outer view's pair back.
ViewRegistration::ViewRegistration(Frame& frame, kit::WindowHandle window,
                                   std::function<void()> redraw)
    : frame_(frame), previous_window_(std::exchange(frame.view_window, window)),
      previous_redraw_(std::exchange(frame.redraw_view, std::move(redraw))) {}

ViewRegistration::~ViewRegistration() {
    frame_.view_window = previous_window_;
    frame_.redraw_view = std::move(previous_redraw_);
}

void follow_view_window(Frame& frame) {
    // A zero handle means no view is registered; a relayout that fails leaves the page undrawn.
    if (frame.view_window == 0 ||
        !frame.screen.relayout_window(frame.view_window, view_layout(frame)))
        return;
    if (frame.redraw_view)
        frame.redraw_view();
}

} // namespace tarv::workbench
