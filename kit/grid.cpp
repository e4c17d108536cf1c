/*
 * Keeps the screen model as one row-major vector of cells, with row r and column c at index r *
 * cols + c. Every read and write first checks `contains`, so coordinates outside the grid read as
 * a blank cell and writes to them do nothing. The row exporters and `text()` all read through
 * `at`, so they share the same clipping.
 */
#include "kit/grid.hpp"

#include "kit/cp437.hpp"

namespace tarv::kit {

// A negative size becomes zero, which gives an empty grid; without this the conversion to size_t
// would ask for an enormous vector.
Grid::Grid(int rows, int cols, Cell fill)
    : rows_(rows < 0 ? 0 : rows), cols_(cols < 0 ? 0 : cols),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), fill) {}

Cell Grid::at(int row, int col) const {
    if (!contains(row, col))
        return {};
    return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                  static_cast<std::size_t>(col)];
}

void Grid::set(int row, int col, Cell cell) {
    if (contains(row, col))
        cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(col)] = cell;
}

void Grid::set_attr(int row, int col, std::uint8_t attr) {
    if (contains(row, col))
        cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(col)]
            .attr = attr;
}

void Grid::put_text(int row, int col, std::string_view text, std::uint8_t attr) {
    for (const char c : text)
        set(row, col++, Cell{static_cast<std::uint8_t>(c), attr});
}

void Grid::fill(Cell cell) {
    for (auto& c : cells_)
        c = cell;
}

// Builds a new grid and copies only the overlap of the old and new sizes. For example, a 25x80
// grid resized to 10x100 keeps rows 0-9 and columns 0-79, and columns 80-99 get `fill`.
void Grid::resize(int rows, int cols, Cell fill) {
    Grid bigger(rows, cols, fill);
    for (int r = 0; r < rows_ && r < bigger.rows_; ++r)
        for (int c = 0; c < cols_ && c < bigger.cols_; ++c)
            bigger.set(r, c, at(r, c));
    *this = std::move(bigger);
}

std::string Grid::row_text(int row) const {
    std::string out;
    for (int c = 0; c < cols_; ++c)
        append_utf8(out, cp437_to_unicode(at(row, c).ch));
    return out;
}

std::string Grid::row_bytes(int row) const {
    std::string out;
    for (int c = 0; c < cols_; ++c)
        out += static_cast<char>(at(row, c).ch);
    return out;
}

std::string Grid::row_attrs(int row) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int c = 0; c < cols_; ++c) {
        const auto a = at(row, c).attr;
        // High nibble first, as uppercase hex: attribute 0x1F gives "1F".
        out += kHex[a >> 4];
        out += kHex[a & 0x0F];
    }
    return out;
}

std::string Grid::text() const {
    std::string out;
    for (int r = 0; r < rows_; ++r) {
        std::string line = row_text(r);
        // Trailing blanks are dropped after the CP437-to-UTF-8 mapping. A row of only blanks
        // becomes an empty line but still gets its '\n', so row positions survive.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (r > 0)
            out += '\n';
        out += line;
    }
    return out;
}

} // namespace tarv::kit
