/*
 * Runs a pick list in its own window. pick_list opens an OwnedWindow (new windows become active),
 * puts the title on it, calls on_open, and then drives a PickList over that window until an entry
 * is chosen or the list is left. The window closes when the OwnedWindow goes out of scope.
 * PickList lays the entries out row by row in equal cells, so entry i sits at row i / columns and
 * column i % columns. Each pass of its loop redraws everything before it waits for the next event.
 */
#include "kit/pick_list.hpp"

#include <algorithm>
#include <cctype>

#include "kit/owned_window.hpp"

namespace tarv::kit {
namespace {

class PickList {
public:
    // PickList keeps only references to the layout, the entries and the window, so all three must
    // outlive it, which pick_list's locals ensure.
    PickList(Screen& screen, const PickListLayout& layout, const std::vector<std::string>& entries,
             Window& window)
        : screen_(screen), layout_(layout), entries_(entries), window_(window) {
        std::size_t widest = 1;
        for (const auto& e : entries_)
            widest = std::max(widest, e.size());
        // Each cell is one blank, the widest text, and one blank. A widest text of 10 gives a cell
        // of 12, and an inside 40 columns wide then holds 3 columns.
        cell_ = static_cast<int>(widest) + 2;
        if (cell_ > window_.inside_cols())
            cell_ = window_.inside_cols();
        // cell_ can reach 0 when the inside has no columns, and max(cell_, 1) keeps the division
        // defined.
        columns_ = std::max(1, window_.inside_cols() / std::max(cell_, 1));
        rows_ = std::max(1, window_.inside_rows());
    }

    PickResult run(int first) {
        const int count = static_cast<int>(entries_.size());
        // std::clamp needs count - 1 >= 0; pick_list returns before this point when there are no
        // entries.
        selected_ = std::clamp(first, 0, count - 1);
        for (;;) {
            draw();
            const Event ev = screen_.next_event();
            if (ev.type == Event::Type::Click) {
                if (const std::optional<std::size_t> hit = entry_at(ev.row, ev.col))
                    return {hit};
                // A click on no entry, such as the spare columns at the right, is ignored.
                continue;
            }
            if (ev.type != Event::Type::KeyPress)
                continue;
            switch (ev.key) {
            case key::EndOfInput:
            case key::Esc:
                return {};
            case key::Enter:
                return {static_cast<std::size_t>(selected_)};
            case key::Left:
                move(-1);
                break;
            case key::Right:
                move(1);
                break;
            case key::Up:
                // Since entries run row by row, one row up is columns_ entries back.
                move(-columns_);
                break;
            case key::Down:
                move(columns_);
                break;
            case key::PgUp:
                // A page is the whole visible grid. Clamping puts the bar on the first or last
                // entry rather than keeping its column.
                move(-columns_ * rows_);
                break;
            case key::PgDn:
                move(columns_ * rows_);
                break;
            case key::Home:
                selected_ = 0;
                break;
            case key::End:
                selected_ = count - 1;
                break;
            default:
                jump_to_letter(key_char(ev.key));
                break;
            }
        }
    }

private:
    void move(int delta) {
        selected_ = std::clamp(selected_ + delta, 0, static_cast<int>(entries_.size()) - 1);
    }

    void jump_to_letter(std::uint8_t ch) {
        // Blanks, control keys and anything outside printable ASCII leave the selection as it is.
        if (ch <= 0x20 || ch >= 0x7F)
            return;
        const int n = static_cast<int>(entries_.size());
        // The search starts after the current entry and wraps, and reaches the current entry only
        // at k = n, so pressing a letter again cycles through its matches. With "Alpha", "Beta",
        // "Apple" and 0 selected, 'a' gives index 2.
        for (int k = 1; k <= n; ++k) {
            const int i = (selected_ + k) % n;
            const auto& e = entries_[static_cast<std::size_t>(i)];
            if (!e.empty() && std::toupper(static_cast<unsigned char>(e[0])) == std::toupper(ch)) {
                selected_ = i;
                return;
            }
        }
    }

    void draw() {
        const int row_of_selected = selected_ / columns_;
        // Scrolls only as far as needed to show the bar's row. With rows_ = 5, top 0 and the
        // selected row 7, top_ becomes 3.
        if (row_of_selected < top_)
            top_ = row_of_selected;
        if (row_of_selected >= top_ + rows_)
            top_ = row_of_selected - rows_ + 1;
        const std::uint8_t attr = window_.layout().window_attr;
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) {
                const int i = (top_ + r) * columns_ + c;
                // Cells past the last entry are drawn as blanks, so the tail of an earlier page
                // does not stay visible.
                std::string text(static_cast<std::size_t>(cell_), ' ');
                if (i < static_cast<int>(entries_.size())) {
                    const auto& e = entries_[static_cast<std::size_t>(i)];
                    // The entry starts after one blank and is cut to cell_ - 1 characters. The
                    // replaced span and the inserted text have the same length, so the cell stays
                    // cell_ wide.
                    text.replace(1, std::min(e.size(), text.size() - 1),
                                 e.substr(0, text.size() - 1));
                }
                window_.put(r, c * cell_, text, i == selected_ ? layout_.bar_attr : attr);
            }
        // The caret goes to the start of the selected cell.
        screen_.set_caret(window_.screen_row(row_of_selected - top_),
                          window_.screen_col((selected_ % columns_) * cell_));
    }

    // The entry shown at a screen position, if any.
    std::optional<std::size_t> entry_at(int screen_row, int screen_col) const {
        const int r = screen_row - window_.screen_row(0);
        const int c = screen_col - window_.screen_col(0);
        // Positions right of the last whole cell (columns_ * cell_) do not belong to any entry.
        if (r < 0 || r >= rows_ || c < 0 || c >= columns_ * cell_)
            return std::nullopt;
        // A click on row 1, column 25 with cell 12, 3 columns and top 0 gives entry 1 * 3 + 2 = 5.
        const auto i = static_cast<std::size_t>((top_ + r) * columns_ + c / cell_);
        if (i >= entries_.size())
            return std::nullopt;
        return i;
    }

    Screen& screen_;
    const PickListLayout& layout_;
    const std::vector<std::string>& entries_;
    Window& window_;
    int cell_ = 1;
    int columns_ = 1;
    int rows_ = 1;
    int top_ = 0;
    int selected_ = 0;
};

} // namespace

PickResult pick_list(Screen& screen, const PickListLayout& layout,
                     const std::vector<std::string>& entries, int first) {
    // Leaving before any window opens also keeps run()'s clamp valid.
    if (entries.empty())
        return {};
    const OwnedWindow window = open_owned_window(screen, layout.window);
    if (!window.is_open())
        return {};
    if (!layout.title.empty())
        screen.set_title(layout.title, TitlePlace{}, layout.window.border_attr);
    if (layout.on_open)
        layout.on_open(screen);
    const ScreenStateGuard keep(screen);
    PickResult chosen;
    // The window is looked up by handle once on_open has run. If it is gone, the result stays
    // empty.
    if (Window* w = screen.window(window.handle()))
        chosen = PickList(screen, layout, entries, *w).run(first);
    return chosen;
}

} // namespace tarv::kit
