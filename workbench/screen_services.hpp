#pragma once
// The screen services every operation uses: message windows, the file-error window, the error
// pop-up, the fatal error exit, key input and the status line.

#include <string>
#include <string_view>

#include "kit/message_window.hpp"
#include "workbench/workbench.hpp"

namespace tarv::workbench {

// Opens a message window (active; the caller closes it).
kit::WindowHandle open_message(Workbench& wb, int height, int width, int border,
                               std::uint8_t border_attr, std::uint8_t window_attr,
                               std::string_view text);

// The file-error message in a red window; returns after a key.
void show_file_error(Workbench& wb, std::string_view file_name, std::string_view verb);
// The kit's error pop-up; returns after a key.
void error_popup(Workbench& wb, std::string_view message);

// Ends the program with status 16 after the message: thrown here, caught where the run began,
// which closes everything and prints the message once the terminal is given back.
struct FatalExit {
    std::string message;
};
[[noreturn]] void fatal_error_exit(Workbench& wb, std::string_view message);

int wait_key(Workbench& wb);
int key_if_waiting(Workbench& wb);

// The status line (the last row of the background window) and the menu bar's entry number.
void clear_catalog_name(Workbench& wb);
void show_catalog_name(Workbench& wb);
void show_entry_count(Workbench& wb);
void show_current_entry(Workbench& wb);
void clear_current_entry(Workbench& wb);

// Draws the shadow of the active window (the open function of menus and dialogs).
void draw_shadow(kit::Screen& screen);

} // namespace tarv::workbench
