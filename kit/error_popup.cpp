#include "kit/error_popup.hpp"

#include "kit/attributes.hpp"
#include "kit/key_input.hpp"
#include "kit/owned_window.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace tarv::kit {
namespace {
constexpr int kNarrowestText = 10;

// A message shared with the console programs ends in their line end; in the box that is no
// character.
std::string_view without_line_end(std::string_view message) {
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.remove_suffix(1);
    return message;
}
// The message in rows of at most `room` characters, broken after a blank where there is one (a
// path without blanks is cut where the row is full).
std::vector<std::string_view> wrapped(std::string_view message, std::size_t room) {
    std::vector<std::string_view> rows;
    while (message.size() > room) {
        std::size_t cut = message.rfind(' ', room);
        if (cut == std::string_view::npos || cut == 0)
            cut = room;
        rows.push_back(message.substr(0, cut));
        message.remove_prefix(cut);
        while (!message.empty() && message.front() == ' ')
            message.remove_prefix(1);
    }
    rows.push_back(message);
    return rows;
}
} // namespace

void error_popup(Screen& screen, std::string_view full_message) {
    const std::string_view message = without_line_end(full_message);
    // A message wider than the screen is wrapped, not dropped: one blank and a border on
    // either side of each row.
    const std::size_t room =
        static_cast<std::size_t>(std::max(screen.cols() - 1 - 4, kNarrowestText));
    const std::vector<std::string_view> rows = wrapped(message, room);
    std::size_t longest = 0;
    for (const std::string_view row : rows)
        longest = std::max(longest, row.size());
    const int width = static_cast<int>(longest) + 4;
    const int height = static_cast<int>(rows.size()) + 2;
    const ScreenStateGuard keep(screen);
    const Caret saved = screen.caret();
    WindowLayout layout;
    // Row 21 of the 25-row screen and below: above the cursor.
    layout.top = saved.row >= screen.rows() - 4 ? saved.row - 4 : saved.row + 2;
    if (layout.top + height > screen.rows())
        layout.top = screen.rows() - height;
    if (layout.top < 0)
        layout.top = 0;
    layout.bottom = layout.top + height - 1;
    layout.left = saved.col;
    if (layout.left + width - 1 > screen.cols() - 2)
        layout.left = screen.cols() - 2 - (width - 1);
    if (layout.left < 0)
        layout.left = 0;
    layout.right = layout.left + width - 1;
    layout.border = border::Single;
    layout.border_attr = attribute::ErrorPopup;
    layout.window_attr = attribute::ErrorPopup;
    const WindowHandle previous = screen.active();
    OwnedWindow box = open_owned_window(screen, layout);
    if (!box.is_open())
        return;
    screen.set_title("[ Error ]", TitlePlace{}, attribute::ErrorPopup);
    for (std::size_t i = 0; i < rows.size(); ++i)
        screen.print_at(static_cast<int>(i), 0, attribute::ErrorPopupText,
                        " " + std::string(rows[i]));
    screen.bell();
    wait_key_value(screen);
    box.close();
    screen.activate(previous);
}

} // namespace tarv::kit
