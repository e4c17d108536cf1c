#include "workbench/catalog/search_hits.hpp"

#include <algorithm>
#include <cstdint>

#include "common/entry_scanner.hpp"

namespace tarv::workbench {

namespace {

// The joined text with, for each of its characters, the row and column it came from. The blank
// that stands for a line break comes from no cell.
class TracedText {
public:
    static constexpr std::size_t kNoRow = SIZE_MAX;

    void push(char c, std::size_t row, std::size_t col) {
        text_.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        from_.push_back({row, col});
    }
    void pop() {
        text_.pop_back();
        from_.pop_back();
    }
    std::size_t size() const { return text_.size(); }
    bool ends_in_blank() const { return !text_.empty() && text_.back() == ' '; }
    const std::string& text() const { return text_; }
    std::size_t row_of(std::size_t at) const { return from_[at].row; }
    std::size_t col_of(std::size_t at) const { return from_[at].col; }

private:
    struct Cell {
        std::size_t row;
        std::size_t col;
    };
    std::string text_;
    std::vector<Cell> from_;
};

// The same joining as the page's search text: a row followed by a later piece of its line was a
// whole piece before it was cleaned, so the blanks it lost are put back between the pieces.
TracedText join_rows(const std::vector<std::string>& rows, const std::vector<char>& continued) {
    TracedText joined;
    std::size_t line = 0; // where the current catalog line begins in the text
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (continued[row] == 0)
            line = joined.size();
        const std::string& text = rows[row];
        std::size_t col = 0;
        if (joined.size() == line) {
            while (col < text.size() && text[col] == ' ')
                ++col; // the line's indentation
        }
        for (; col < text.size(); ++col)
            joined.push(text[col], row, col);
        const bool goes_on = row + 1 < rows.size() && continued[row + 1] != 0;
        if (goes_on) {
            if (joined.size() != line) {
                const std::size_t lost = kCatalogLineMax - std::min(kCatalogLineMax, text.size());
                for (std::size_t k = 0; k < lost; ++k)
                    joined.push(' ', row, text.size() + k);
            }
        } else {
            while (joined.size() != line && joined.ends_in_blank())
                joined.pop();
            joined.push(' ', TracedText::kNoRow, 0);
        }
    }
    return joined;
}

} // namespace

std::vector<HitSpan> find_hits(const std::vector<std::string>& rows,
                               const std::vector<char>& continued, std::string_view search) {
    std::vector<HitSpan> hits;
    if (search.empty())
        return hits;
    const TracedText joined = join_rows(rows, continued);
    const std::string_view text = joined.text();
    std::vector<char> marked(text.size(), 0);
    for (std::size_t at = text.find(search); at != std::string_view::npos;
         at = text.find(search, at + 1))
        std::fill_n(marked.begin() + static_cast<std::ptrdiff_t>(at), search.size(), 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t row = joined.row_of(i);
        if (marked[i] == 0 || row == TracedText::kNoRow)
            continue;
        const std::size_t col = joined.col_of(i);
        if (!hits.empty() && hits.back().row == row && hits.back().end == col)
            ++hits.back().end;
        else
            hits.push_back({row, col, col + 1});
    }
    return hits;
}

} // namespace tarv::workbench
