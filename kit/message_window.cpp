#include "kit/message_window.hpp"

#include <algorithm>
#include <string>

namespace tarv::kit {
namespace {
constexpr int kFrameRows = 25;
constexpr int kFrameCols = 80;
} // namespace

WindowHandle message_window(Screen& screen, const MessageLayout& layout, std::string_view text) {
    int width = layout.width;
    if (width == 0)
        width = static_cast<int>(text.size()) + (layout.border == border::None ? 2 : 4);
    WindowLayout w;
    w.top = (kFrameRows - layout.height) / 2;
    w.left = (kFrameCols - width) / 2;
    // Too wide for the 80-column frame (a long path in a file error): centred on the real
    // screen instead, never starting left of its first column, so the message's start shows.
    if (w.left < 0)
        w.left = std::max(0, (screen.cols() - width) / 2);
    w.bottom = w.top + layout.height - 1;
    w.right = w.left + width - 1;
    w.border = layout.border;
    w.border_attr = layout.border_attr;
    w.window_attr = layout.window_attr;
    const WindowHandle handle = screen.open_window(w);
    if (handle != 0 && !text.empty())
        screen.write_text(" " + std::string(text));
    return handle;
}

} // namespace tarv::kit
