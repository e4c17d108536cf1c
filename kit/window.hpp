#pragma once
// One window of the kit: its place on the screen, its border and attributes, and its own cells
// (border included). Windows draw only into their own cells; the screen composes them.

#include "kit/attributes.hpp"
#include "kit/grid.hpp"

#include <cstdint>
#include <string_view>

namespace tarv::kit {

using WindowHandle = int; // 0 is no window

// Border styles: 0 single line, 1 double line, 2 single top and bottom with double sides,
// 3 double top and bottom with single sides, 4 solid block, 5 none.
namespace border {
constexpr int Single = 0;
constexpr int Double = 1;
constexpr int None = 5;
} // namespace border

struct WindowLayout {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int border = border::Single;
    std::uint8_t border_attr = attribute::Plain;
    std::uint8_t window_attr = attribute::Plain;
};

// Where a title goes: on the top or the bottom border, centred or from a column of the window.
struct TitlePlace {
    bool bottom = false;
    int column = -1; // -1 centres the title
};

class Window {
public:
    Window(WindowHandle handle, const WindowLayout& layout, std::uint8_t fill);

    WindowHandle handle() const { return handle_; }
    const WindowLayout& layout() const { return layout_; }
    const Grid& cells() const { return cells_; }
    bool has_border() const { return layout_.border != border::None; }
    int height() const { return layout_.bottom - layout_.top + 1; }
    int width() const { return layout_.right - layout_.left + 1; }
    // The area inside the border, in window coordinates (row 0, column 0 is its first cell).
    int inside_rows() const { return height() - 2 * edge(); }
    int inside_cols() const { return width() - 2 * edge(); }
    // Screen position of an inside cell.
    int screen_row(int row) const { return layout_.top + edge() + row; }
    int screen_col(int col) const { return layout_.left + edge() + col; }

    // Writes inside the window, clipped to the inside.
    void put(int row, int col, std::string_view text, std::uint8_t attr);
    void put_attr(int row, int col, int count, std::uint8_t attr);
    Cell inside_at(int row, int col) const;
    void clear();
    // Writes at the text position in the window attribute: "\r" goes to the line's start, "\n"
    // to the start of the next line, a backspace one column back, a tab to the next multiple of 8;
    // text wraps at the window's right edge and the inside scrolls up at its bottom.
    void write_text(std::string_view text);
    void set_text_position(int row, int col);
    int text_row() const { return text_row_; }
    int text_col() const { return text_col_; }
    void set_title(std::string_view text, TitlePlace place, std::uint8_t attr);
    // Gives the window a new place, size or border (a window whose size follows the screen's).
    // The inside keeps what fits at the same inside positions and new cells get the fill
    // character; the border is drawn anew, without a title (its owner sets one again). The
    // text position stays inside.
    void relayout(const WindowLayout& layout);
    // The border line character of this window's style for a horizontal run (for indicators
    // drawn on the border).
    std::uint8_t horizontal_line() const;

    bool shadow() const { return shadow_; }
    std::uint8_t shadow_attr() const { return shadow_attr_; }
    void set_shadow(std::uint8_t attr) {
        shadow_ = true;
        shadow_attr_ = attr;
    }

    // Puts this window and its shadow onto a screen grid.
    void compose_onto(Grid& screen) const;

private:
    int edge() const { return has_border() ? 1 : 0; }
    void draw_border();
    void scroll_up();
    void new_line();

    WindowHandle handle_;
    WindowLayout layout_;
    std::uint8_t fill_;
    Grid cells_;
    int text_row_ = 0;
    int text_col_ = 0;
    bool shadow_ = false;
    std::uint8_t shadow_attr_ = attribute::Shadow;
};

} // namespace tarv::kit
