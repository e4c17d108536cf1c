#pragma once
// The message window: a window centred on the 25 x 80 frame the programs were laid out for,
// as wide as its text, with the text written after one blank. A window wider than the frame is
// centred on the real screen, starting at its first column at the least.

#include "kit/attributes.hpp"
#include "kit/screen.hpp"

#include <string_view>

namespace tarv::kit {

struct MessageLayout {
    int height = 3;
    int width = 0; // 0: from the text (text + 4, or text + 2 without a border)
    int border = border::Single;
    std::uint8_t border_attr = attribute::Plain;
    std::uint8_t window_attr = attribute::Plain;
};

// Opens the window (active; the caller closes it) and writes " " and the text, whose line ends
// ("\n", "\r\n") start new lines. An empty text writes nothing. Returns the window's handle
// (0 when it could not be opened).
WindowHandle message_window(Screen& screen, const MessageLayout& layout, std::string_view text);

} // namespace tarv::kit
