#pragma once
#include <algorithm>
#include <string_view>

#include "common/template_table.hpp"

namespace tarv {

// What may be read of a line given: its characters only, or also the platform::kLineReadAhead
// bytes from its first character on, whatever its length (a line as the text reader cut it), so
// that a marker that may stand anywhere is looked for without a call. The answers are the same.
enum class LineBytes { Exact, ReadAhead };

// Whether a cleaned catalog line is an entry's first header line by the template's markers,
// after the one-byte test below.
bool matches_entry_markers(const TemplateTable& table, std::string_view line,
                           LineBytes bytes = LineBytes::Exact);

// Whether a cleaned catalog line is an entry's first header line by the template's markers.
// Every line of a catalog comes here; nearly all of them fail on the first character of a first
// marker that stands at a column, which is tried here without a call.
inline bool is_entry_first_line(const TemplateTable& table, std::string_view line,
                                LineBytes bytes = LineBytes::Exact) {
    const EntryMarker& first = table.markers[0];
    if (first.position >= 1 && first.position != kAnywhere && !first.text.empty()) {
        const auto at = static_cast<std::size_t>(first.position) - 1;
        if (at >= line.size() || line[at] != first.text.front())
            return false;
    }
    return matches_entry_markers(table, line, bytes);
}

// The cell of a field: the header line's text from the field's column, width characters long or
// up to the line's end. Empty for a line number other than 1 or 2, a column or width below 1,
// or a column beyond the line's end.
inline std::string_view cut_cell(const FieldLocation& where, std::string_view line1,
                                 std::string_view line2) {
    if ((where.line != 1 && where.line != 2) || where.column < 1 || where.width < 1)
        return {};
    const std::string_view line = where.line == 1 ? line1 : line2;
    const auto start = static_cast<std::size_t>(where.column) - 1;
    if (start >= line.size())
        return {};
    const auto width = static_cast<std::size_t>(where.width);
    return {line.data() + start, std::min(line.size() - start, width)};
}

} // namespace tarv
