#pragma once
// Where a search string stands in an entry's rows. The rows are joined as the search joins them
// (the pieces of a line longer than a row as they stand, each catalog line without its
// indentation and followed by one blank, a-z upper-cased), so a hit across a line break is
// found as the search finds it, and each character of a hit is traced back to its row and
// column.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::workbench {

// Columns [begin, end) of one row's text that a hit covers. A hit ending a piece of a long line
// may reach past the row's text, over the blanks the row lost when it was cleaned.
struct HitSpan {
    std::size_t row;
    std::size_t begin;
    std::size_t end;
};

// Every place the (upper-case) search string occurs, overlapping ones merged, in row and column
// order. `continued` marks the rows that go on the catalog line of the row before them. An
// empty search string has no hits.
std::vector<HitSpan> find_hits(const std::vector<std::string>& rows,
                               const std::vector<char>& continued, std::string_view search);

} // namespace tarv::workbench
