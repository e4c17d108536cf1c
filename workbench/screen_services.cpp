/*
 * Puts the workbench's shared messages on screen: message windows, a file-error window that waits
 * for a key and then closes, the kit's error pop-up, and a fatal exit that closes every window and
 * throws FatalExit. It also wraps key input and draws fixed-position fields on the background
 * window's last row and on the menu bar.
 */
#include "workbench/screen_services.hpp"

#include <cstdio>

#include "common/file_error.hpp"
#include "kit/error_popup.hpp"
#include "kit/key_input.hpp"

namespace tarv::workbench {

namespace {

constexpr std::uint8_t kStatusAttr = 0x17;
constexpr std::uint8_t kMenuBarEntryAttr = 0x71;
constexpr std::uint8_t kFileErrorAttr = 0x4F;

// Writes into a window whether or not it is the active one.
void write_into(Workbench& wb, kit::WindowHandle handle, int row, int col, std::uint8_t attr,
                std::string_view text) {
    // A handle with no window writes nothing.
    if (kit::Window* w = wb.screen.window(handle))
        w->put(row, col, text, attr);
}

} // namespace

kit::WindowHandle open_message(Workbench& wb, int height, int width, int border,
                               std::uint8_t border_attr, std::uint8_t window_attr,
                               std::string_view text) {
    return kit::message_window(wb.screen, {height, width, border, border_attr, window_attr}, text);
}

void show_file_error(Workbench& wb, std::string_view file_name, std::string_view verb) {
    const kit::WindowHandle w = open_message(wb, 3, 0, kit::border::Single, kFileErrorAttr,
                                             kFileErrorAttr, file_error_message(file_name, verb));
    wait_key(wb);
    wb.screen.close_window(w);
}

void error_popup(Workbench& wb, std::string_view message) { kit::error_popup(wb.screen, message); }

void fatal_error_exit(Workbench& wb, std::string_view message) {
    wb.screen.close_all();
    throw FatalExit{std::string(message)};
}

int wait_key(Workbench& wb) { return kit::wait_key(wb.screen); }

int key_if_waiting(Workbench& wb) { return kit::key_if_waiting(wb.screen); }

void clear_catalog_name(Workbench& wb) {
    write_into(wb, wb.background, wb.rows - 1, 1, kStatusAttr, std::string(12, ' '));
}

void show_catalog_name(Workbench& wb) {
    // Clears first so that a shorter name does not leave characters of the previous one in the 12
    // columns.
    clear_catalog_name(wb);
    if (wb.loaded)
        write_into(wb, wb.background, wb.rows - 1, 1, kStatusAttr, wb.names.catalog.file_name);
}

void show_entry_count(Workbench& wb) {
    char text[32];
    // A six-digit field plus " Entries" makes 14 characters, placed so the last one sits at column
    // cols - 2. With 80 columns the text starts at column 65.
    std::snprintf(text, sizeof text, "%6ld Entries", wb.entry_count);
    const std::string_view s = text;
    write_into(wb, wb.background, wb.rows - 1, wb.cols - 1 - static_cast<int>(s.size()),
               kStatusAttr, s);
}

void show_current_entry(Workbench& wb) {
    char text[32];
    std::snprintf(text, sizeof text, "Entry %6ld", wb.current_entry);
    const std::string_view s = text;
    write_into(wb, wb.menu_bar, 0, wb.cols - 1 - static_cast<int>(s.size()), kMenuBarEntryAttr, s);
}

void clear_current_entry(Workbench& wb) {
    // Blanks columns cols - 14 through cols - 1, covering the 12 characters that "Entry %6ld"
    // writes from column cols - 13.
    write_into(wb, wb.menu_bar, 0, wb.cols - 14, kMenuBarEntryAttr, std::string(14, ' '));
}

void draw_shadow(kit::Screen& screen) { screen.shadow(0x07); }

} // namespace tarv::workbench
