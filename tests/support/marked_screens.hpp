#pragma once
// Screens of the kit's test back end found by the marks of its key script. A mark stands before
// a key; its screen is the one in place when that key was read, so it shows what the keys before
// the mark did. A mark the script does not have, or one the run never reached, fails the test
// with a message naming it.

#include "kit/grid.hpp"
#include "kit/test_backend.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace tarv::test {

// The screen at a mark, or why there is none.
struct MarkedScreen {
    const kit::Grid* grid = nullptr;
    std::string problem; // set when grid is null
};

inline MarkedScreen find_marked_screen(const kit::TestBackend& backend, std::string_view mark) {
    const std::optional<std::size_t> step = backend.mark_step(mark);
    if (!step)
        return {nullptr, "mark #" + std::string(mark) + " is not in the key script"};
    if (*step >= backend.steps_read()) {
        return {nullptr, "the run never reached mark #" + std::string(mark) + " (it read " +
                             std::to_string(backend.steps_read()) +
                             " keys, the mark stands before key " + std::to_string(*step + 1) +
                             ")"};
    }
    return {&backend.screen_at_step(*step), {}};
}

// A copy of the screen at a mark; a missing one fails the test and reads as a blank screen, so
// the checks that follow look at cells that exist.
inline kit::Grid screen_at(const kit::TestBackend& backend, std::string_view mark) {
    const MarkedScreen found = find_marked_screen(backend, mark);
    if (found.grid == nullptr) {
        ADD_FAILURE() << found.problem;
        return kit::Grid(backend.rows(), backend.cols());
    }
    return *found.grid;
}

// A row of a grid as UTF-8 text, trailing blanks dropped.
inline std::string trimmed_row(const kit::Grid& grid, int row) {
    std::string text = grid.row_text(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// One row of the screen at a mark, with what a failing check needs to say where it looked.
struct MarkedRow {
    std::string mark;
    int row = 0;
    std::optional<std::string> text; // trailing blanks dropped; none when the mark was not found
    std::string problem;             // why there is no text
};

inline MarkedRow row_at(const kit::TestBackend& backend, std::string_view mark, int row) {
    const MarkedScreen found = find_marked_screen(backend, mark);
    if (found.grid == nullptr)
        return {std::string(mark), row, std::nullopt, found.problem};
    return {std::string(mark), row, trimmed_row(*found.grid, row), {}};
}

// How GoogleTest prints a row in a failure: row 24 at #opened was "...".
inline void PrintTo(const MarkedRow& row, std::ostream* os) {
    *os << "row " << row.row << " at #" << row.mark;
    if (row.text)
        *os << " was " << ::testing::PrintToString(*row.text);
    else
        *os << ": " << row.problem;
}

} // namespace tarv::test
