/*
 * Keeps each window's cells, border included, in its own grid. The border is drawn at construction
 * and again by relayout, while put, put_attr, clear and write_text touch only the inside, offset
 * past the border by edge(). write_text moves a text position that wraps and scrolls, and
 * compose_onto copies the whole grid onto the screen and shades a shadow to the right and below.
 */
#include "kit/window.hpp"

#include <algorithm>

namespace tarv::kit {
namespace {

struct BorderChars {
    std::uint8_t top_left, top, top_right, side_left, side_right, bottom_left, bottom, bottom_right;
};

constexpr BorderChars kBorders[5] = {
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9}, // 0 single
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC}, // 1 double
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD}, // 2 single top and bottom, double sides
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE}, // 3 double top and bottom, single sides
    {0xDB, 0xDF, 0xDB, 0xDB, 0xDB, 0xDB, 0xDC, 0xDB}, // 4 solid
};

// Any style outside 0 to 4 falls back to style 0; border::None never gets here, as both callers
// check has_border() first.
const BorderChars& chars_of(int style) {
    return kBorders[(style >= 0 && style < 5) ? style : 0];
}

} // namespace

Window::Window(WindowHandle handle, const WindowLayout& layout, std::uint8_t fill)
    : handle_(handle), layout_(layout), fill_(fill),
      cells_(layout.bottom - layout.top + 1, layout.right - layout.left + 1,
             Cell{fill, layout.window_attr}) {
    draw_border();
}

void Window::draw_border() {
    if (!has_border())
        return;
    const auto& b = chars_of(layout_.border);
    const int h = height();
    const int w = width();
    const auto a = layout_.border_attr;
    for (int c = 1; c < w - 1; ++c) {
        cells_.set(0, c, {b.top, a});
        cells_.set(h - 1, c, {b.bottom, a});
    }
    for (int r = 1; r < h - 1; ++r) {
        cells_.set(r, 0, {b.side_left, a});
        cells_.set(r, w - 1, {b.side_right, a});
    }
    cells_.set(0, 0, {b.top_left, a});
    cells_.set(0, w - 1, {b.top_right, a});
    cells_.set(h - 1, 0, {b.bottom_left, a});
    cells_.set(h - 1, w - 1, {b.bottom_right, a});
}

std::uint8_t Window::horizontal_line() const {
    return has_border() ? chars_of(layout_.border).bottom : fill_;
}

void Window::put(int row, int col, std::string_view text, std::uint8_t attr) {
    if (row < 0 || row >= inside_rows())
        return;
    // Clipping is per character: col advances for every character, so text that starts left of the
    // inside shows only its part from column 0 on.
    for (const char ch : text) {
        if (col >= 0 && col < inside_cols())
            cells_.set(row + edge(), col + edge(), {static_cast<std::uint8_t>(ch), attr});
        ++col;
    }
}

void Window::put_attr(int row, int col, int count, std::uint8_t attr) {
    if (row < 0 || row >= inside_rows())
        return;
    for (int i = 0; i < count; ++i, ++col)
        if (col >= 0 && col < inside_cols())
            cells_.set_attr(row + edge(), col + edge(), attr);
}

Cell Window::inside_at(int row, int col) const {
    if (row < 0 || row >= inside_rows() || col < 0 || col >= inside_cols())
        return {};
    return cells_.at(row + edge(), col + edge());
}

void Window::clear() {
    for (int r = 0; r < inside_rows(); ++r)
        for (int c = 0; c < inside_cols(); ++c)
            cells_.set(r + edge(), c + edge(), {fill_, layout_.window_attr});
    text_row_ = 0;
    text_col_ = 0;
}

void Window::set_text_position(int row, int col) {
    text_row_ = row;
    text_col_ = col;
}

void Window::scroll_up() {
    // Moves each inside row up one, losing the top row, and blanks the bottom row with spaces
    // rather than the fill character, in the window attribute.
    for (int r = 1; r < inside_rows(); ++r)
        for (int c = 0; c < inside_cols(); ++c)
            cells_.set(r - 1 + edge(), c + edge(), cells_.at(r + edge(), c + edge()));
    for (int c = 0; c < inside_cols(); ++c)
        cells_.set(inside_rows() - 1 + edge(), c + edge(), {' ', layout_.window_attr});
}

void Window::new_line() {
    text_col_ = 0;
    if (++text_row_ >= inside_rows()) {
        text_row_ = inside_rows() - 1;
        scroll_up();
    }
}

void Window::write_text(std::string_view text) {
    if (inside_rows() <= 0 || inside_cols() <= 0)
        return;
    for (const char ch : text) {
        switch (ch) {
        case '\r':
            text_col_ = 0;
            continue;
        case '\n':
            new_line();
            continue;
        case '\b':
            if (text_col_ > 0)
                --text_col_;
            continue;
        case '\t':
            // A tab goes to the next multiple of 8, capped at the inside width: from column 13 of
            // a 78-column inside it goes to 16, from 75 to 78, and the next character then wraps.
            text_col_ = (text_col_ / 8 + 1) * 8;
            if (text_col_ > inside_cols())
                text_col_ = inside_cols();
            continue;
        default:
            break;
        }
        // Wrapping happens only before a character is written, so after the last column is filled
        // the position rests at inside_cols() until more text comes.
        if (text_col_ >= inside_cols())
            new_line();
        cells_.set(text_row_ + edge(), text_col_ + edge(),
                   {static_cast<std::uint8_t>(ch), layout_.window_attr});
        ++text_col_;
    }
}

void Window::relayout(const WindowLayout& layout) {
    const Window before = *this;
    layout_ = layout;
    cells_ = Grid(height(), width(), Cell{fill_, layout_.window_attr});
    const int rows = std::min(inside_rows(), before.inside_rows());
    const int cols = std::min(inside_cols(), before.inside_cols());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            cells_.set(r + edge(), c + edge(), before.inside_at(r, c));
    draw_border();
    text_row_ = std::clamp(text_row_, 0, std::max(inside_rows() - 1, 0));
    // The column may equal inside_cols(), the resting place after the last column from which
    // write_text wraps.
    text_col_ = std::clamp(text_col_, 0, std::max(inside_cols(), 0));
}

void Window::set_title(std::string_view text, TitlePlace place, std::uint8_t attr) {
    const int w = width();
    const int room = has_border() ? w - 2 : w;
    if (room <= 0)
        return;
    if (static_cast<int>(text.size()) > room)
        text = text.substr(0, static_cast<std::size_t>(room));
    const int len = static_cast<int>(text.size());
    // Text is cut to the room between the corners; a centred title starts at (width - length) / 2,
    // so 8 characters in a 20-wide window start at column 6.
    int col = place.column >= 0 ? place.column : (w - len) / 2;
    const int row = place.bottom ? height() - 1 : 0;
    for (const char ch : text)
        cells_.set(row, col++, {static_cast<std::uint8_t>(ch), attr});
}

void Window::compose_onto(Grid& screen) const {
    for (int r = 0; r < height(); ++r)
        for (int c = 0; c < width(); ++c)
            screen.set(layout_.top + r, layout_.left + c, cells_.at(r, c));
    if (!shadow_)
        return;
    // The shadow takes two columns right of the window, from one row below its top through the row
    // under it, plus that row from two columns in; only attributes change.
    for (int r = layout_.top + 1; r <= layout_.bottom + 1; ++r)
        for (int c = layout_.right + 1; c <= layout_.right + 2; ++c)
            screen.set_attr(r, c, shadow_attr_);
    for (int c = layout_.left + 2; c <= layout_.right; ++c)
        screen.set_attr(layout_.bottom + 1, c, shadow_attr_);
}

} // namespace tarv::kit
