#pragma once
// The screen services every command uses: message windows, the file-error window, the error
// pop-up, the fatal error exit and the shadow of dialogs.

#include <string>
#include <string_view>

#include "kit/message_window.hpp"
#include "kit/owned_window.hpp"
#include "kit/screen.hpp"

namespace tarv::workbench {

// Opens a message window (active), closed when the result goes.
kit::OwnedWindow open_message(kit::Screen& screen, int height, int width, int border,
                              std::uint8_t border_attr, std::uint8_t window_attr,
                              std::string_view text);

// A closing message ("Deleted 3 entries.") with a shadow; returns after a key.
void show_notice(kit::Screen& screen, std::string_view text);

// A message window with a shadow shown while work goes on ("Sorting Index"), on the screen at
// once and closed with the object.
class WaitWindow {
public:
    WaitWindow(kit::Screen& screen, int height, int width, std::string_view text);

private:
    kit::OwnedWindow window_;
};

// The file-error message in a red window; returns after a key.
void show_file_error(kit::Screen& screen, std::string_view message);
// The kit's error pop-up; returns after a key.
void error_popup(kit::Screen& screen, std::string_view message);

// Ends the program with status 16 after the message: thrown here, caught where the run began,
// which closes everything and prints the message once the terminal is given back. The one way
// out of the workbench that is not a return.
struct FatalExit {
    std::string message;
};
[[noreturn]] void fatal_error_exit(kit::Screen& screen, std::string_view message);

// Ends the program with status 0 from a screen too small to show the menu: thrown where the user
// asked to leave, caught where the run began, which closes everything as Exit does.
struct LeaveRequested {};

// Draws the shadow of the active window (the open function of menus and dialogs).
void draw_shadow(kit::Screen& screen);

} // namespace tarv::workbench
