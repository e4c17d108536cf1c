/*
 * Shows entry pages in a borderless view window that lies between the menu bar row and the bottom
 * row, and puts the help text back on the status line afterwards. open_view_window opens that
 * window. show_entry_page then clears it and prints one page line per row, with tabs expanded.
 */
#include "workbench/entry_page_view.hpp"

#include <string>

#include "workbench/screen_services.hpp"
#include "workbench/status_line.hpp"

namespace tarv::workbench {

namespace {

// This colour is used for the window's border and text attributes and for every line printed in
// it.
constexpr std::uint8_t kViewAttr = 0x1E;

std::string expand_tabs(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c == '\t')
            out.append(8 - out.size() % 8, ' ');
        else
            out.push_back(c);
    }
    return out;
}

} // namespace

kit::WindowHandle open_view_window(Frame& frame) {
    const kit::WindowHandle window = frame.screen.open_window(
        {1, 0, frame.rows - 2, frame.cols - 1, kit::border::None, kViewAttr, kViewAttr});
    if (window == 0)
        fatal_error_exit(frame.screen, "Error opening view window.");
    return window;
}

void show_entry_page(Frame& frame, const EntryPage& page, long number) {
    kit::Screen& screen = frame.screen;
    screen.clear_window();
    StatusLine(frame).show_current_entry(number);
    int row = 0;
    for (const std::string& line : page.lines)
        screen.print_at(row++, 0, kViewAttr, expand_tabs(line));
}

void restore_help_text(Frame& frame) {
    // The text starts 21 columns left of the middle, for example column 19 on an 80-column screen.
    // Its blanks overwrite whatever a view wrote around it.
    StatusLine(frame).show_at(frame.cols / 2 - 21, "                F1 - HELP                   ",
                              0x17);
}

} // namespace tarv::workbench
