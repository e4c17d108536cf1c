#include "kit/error_popup.hpp"

#include "kit/key_input.hpp"

#include <string>

namespace tarv::kit {
namespace {
constexpr std::uint8_t kBoxAttr = 0x4F;
constexpr std::uint8_t kTextAttr = 0x4E;

// A message shared with the console programs ends in their line end; in the box that is no
// character.
std::string_view without_line_end(std::string_view message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.remove_suffix(1);
    return message;
}
} // namespace

void error_popup(Screen& screen, std::string_view full_message) {
    const std::string_view message = without_line_end(full_message);
    const int width = static_cast<int>(message.size()) + 4;
    if (width > screen.cols() - 1)
        return;
    const ScreenStateGuard keep(screen);
    const Caret saved = screen.caret();
    WindowLayout layout;
    // Row 21 of the 25-row screen and below: above the cursor.
    layout.top = saved.row >= screen.rows() - 4 ? saved.row - 4 : saved.row + 2;
    if (layout.top < 0)
        layout.top = 0;
    layout.bottom = layout.top + 2;
    layout.left = saved.col;
    if (layout.left + width - 1 > screen.cols() - 2)
        layout.left = screen.cols() - 2 - (width - 1);
    if (layout.left < 0)
        layout.left = 0;
    layout.right = layout.left + width - 1;
    layout.border = border::Single;
    layout.border_attr = kBoxAttr;
    layout.window_attr = kBoxAttr;
    const WindowHandle previous = screen.active();
    const WindowHandle box = screen.open_window(layout);
    if (box == 0)
        return;
    screen.set_title("[ Error ]", TitlePlace{}, kBoxAttr);
    screen.print_at(0, 0, kTextAttr, " " + std::string(message));
    screen.bell();
    wait_key(screen);
    screen.close_window(box);
    screen.activate(previous);
}

} // namespace tarv::kit
