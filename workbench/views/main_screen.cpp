/*
 * Keeps the background window, the status line, the menu bar and any registered view window in
 * step with the screen's size, and blocks on a plain-text notice while the screen is below 80 x
 * 25. draw_background reads the frame's size from the screen before opening anything.
 * follow_screen_size first waits for a usable size through wait_for_screen_size, then copies the
 * new size into the frame and lays the windows out again from it.
 */
#include "workbench/views/main_screen.hpp"

#include <string>

#include "kit/attributes.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/status_line.hpp"
#include "workbench/views/entry_page_view.hpp"

namespace tarv::workbench {

namespace {

constexpr int kMinRows = 25;
constexpr int kMinCols = 80;
// The fill for the background window, set only while that window opens.
constexpr std::uint8_t kLightShade = 176;

bool too_small(const kit::Screen& screen) {
    return screen.rows() < kMinRows || screen.cols() < kMinCols;
}

kit::WindowLayout background_layout(const Frame& frame) {
    return {0,
            0,
            frame.rows - 1,
            frame.cols - 1,
            kit::border::None,
            kit::attribute::MainBorder,
            kit::attribute::MainBackground};
}

// A window that spans the screen's width gets the new width (and keeps its rows).
void follow_width(kit::Screen& screen, kit::WindowHandle handle, int cols) {
    // A handle that names no window is left alone.
    const kit::Window* window = screen.window(handle);
    if (window == nullptr)
        return;
    kit::WindowLayout layout = window->layout();
    layout.right = cols - 1;
    screen.relayout_window(handle, layout);
}

} // namespace

bool wait_for_screen_size(Session& session) {
    kit::Screen& screen = session.frame.screen;
    if (!too_small(screen))
        return true;
    // The guard keeps the screen's state, the caret included, and puts it back however the loop
    // ends, a thrown LeaveRequested included.
    const kit::ScreenStateGuard keep(screen);
    // Fixed before the loop: nothing while the notice waits can save the catalog.
    const bool unsaved = session.catalog.loaded && !session.catalog.saved;
    const std::string& name = session.names.catalog.file_name;
    bool asked_once = false; // Alt-X pressed once with changes not saved
    while (too_small(screen)) {
        screen.set_text_attr(kit::attribute::Plain);
        screen.clear_plain();
        std::string how = "Make the window larger to go on, or press Alt-X to leave.";
        if (unsaved) {
            how = asked_once ? "Press Alt-X again to leave without saving the changes to " + name +
                                   "; make the window larger to save them."
                             : "Make the window larger to go on. The changes to " + name +
                                   " are not saved: Alt-X twice leaves without them.";
        }
        screen.plain_write(
            "TARVEN needs a screen of at least 80 columns and 25 rows; this one has " +
            std::to_string(screen.cols()) + " x " + std::to_string(screen.rows()) + ".\n" + how +
            "\n");
        screen.present_plain();
        // Other keys typed meanwhile are dropped: nothing behind the notice can be seen to answer.
        const kit::Event event = screen.backend().read_event(-1);
        // The end of input returns false at once; true comes only once the screen is large enough.
        if (event.is_key(kit::key::EndOfInput))
            return false;
        if (event.is_key(kit::alt_key('x'))) {
            // With nothing unsaved one Alt-X leaves. With unsaved changes the first press only
            // sets asked_once, which switches the notice to its warning on the next pass.
            if (!unsaved || asked_once)
                throw LeaveRequested{};
            asked_once = true;
        }
    }
    return true;
}

void draw_background(Session& session) {
    Frame& frame = session.frame;
    kit::Screen& screen = frame.screen;
    // The frame's size is set before background_layout reads it.
    frame.rows = screen.rows();
    frame.cols = screen.cols();
    screen.hide_caret();
    // The shade fills the background only as it opens; the fill goes back to a space at once for
    // later windows.
    screen.set_fill(kLightShade);
    frame.background = screen.open_window(background_layout(frame));
    screen.set_fill(' ');
    if (frame.background == 0)
        fatal_error_exit(screen, "Error opening background window.");
    StatusLine status(frame);
    status.drop_note();
    status.draw(session.catalog, session.names);
}

bool follow_screen_size(Session& session) {
    Frame& frame = session.frame;
    kit::Screen& screen = frame.screen;
    if (!wait_for_screen_size(session))
        return false;
    StatusLine status(frame);
    // "Entry n" stands at the right of the bar at the old width; an open view shows it again.
    status.clear_current_entry();
    frame.rows = screen.rows();
    frame.cols = screen.cols();
    // Only a background that takes the new layout is cleared and gets its status line again; the
    // menu bar and the view window follow either way.
    if (screen.relayout_window(frame.background, background_layout(frame))) {
        screen.window(frame.background)->clear();
        status.draw(session.catalog, session.names);
    }
    // The menu bar keeps its rows and takes the new width.
    follow_width(screen, frame.menu_bar, frame.cols);
    follow_view_window(frame);
    return true;
}

} // namespace tarv::workbench
