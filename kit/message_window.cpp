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
    int height = layout.height;
    const int frame = layout.border == border::None ? 0 : 2;
    if (width == 0) {
        width = static_cast<int>(text.size()) + frame + 2;
        // Wider than the screen (a long path in a file error): as wide as the screen and as
        // many rows higher as the text needs, so the window cuts nothing at the screen's edge.
        if (width > screen.cols() && screen.cols() > frame + 1) {
            width = screen.cols();
            const int per_row = width - frame;
            const int rows = (static_cast<int>(text.size()) + 1 + per_row - 1) / per_row;
            height = std::max(height, rows + frame);
        }
    }
    WindowLayout w;
    w.top = std::max(0, (std::min(kFrameRows, screen.rows()) - height) / 2);
    w.left = (kFrameCols - width) / 2;
    // Too wide for the 80-column frame (a long path in a file error): centred on the real
    // screen instead, never starting left of its first column, so the message's start shows.
    if (w.left < 0)
        w.left = std::max(0, (screen.cols() - width) / 2);
    w.bottom = w.top + height - 1;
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
