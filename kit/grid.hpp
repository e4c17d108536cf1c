#pragma once
// The screen model: a grid of cells, each a CP437 character and a PC attribute (background in
// the high four bits, foreground in the low four).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/attributes.hpp"

namespace tarv::kit {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = attribute::Plain;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Grid {
public:
    Grid() = default;
    Grid(int rows, int cols, Cell fill = {});

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    bool contains(int row, int col) const {
        return row >= 0 && row < rows_ && col >= 0 && col < cols_;
    }

    // Cells outside the grid read as a blank and ignore writes.
    Cell at(int row, int col) const;
    void set(int row, int col, Cell cell);
    void set_attr(int row, int col, std::uint8_t attr);
    // Writes text from (row, col) to the right, clipped at the grid's edges.
    void put_text(int row, int col, std::string_view text, std::uint8_t attr);
    void fill(Cell cell);
    // Keeps what fits at the same positions; new cells get `fill`.
    void resize(int rows, int cols, Cell fill = {});

    // A row as UTF-8 text (CP437 mapped to Unicode), and its CP437 bytes.
    std::string row_text(int row) const;
    std::string row_bytes(int row) const;
    // A row's attributes, two hexadecimal digits per cell.
    std::string row_attrs(int row) const;
    // The whole grid as UTF-8 rows with trailing blanks dropped, joined by '\n'.
    std::string text() const;

    friend bool operator==(const Grid&, const Grid&) = default;

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<Cell> cells_;
};

} // namespace tarv::kit
