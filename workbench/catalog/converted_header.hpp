#pragma once
// The two header lines of an entry in the standard layout, built from its index record: what
// Convert writes in place of an entry's old header.

#include <array>
#include <string>
#include <string_view>

#include "common/index_record.hpp"
#include "common/template_table.hpp"

namespace tarv::workbench {

// The standard template's six field locations sorted by header line, then column; equal
// locations keep the template's order (LIB, ID, NAME, BYTES, COUNT, DATE).
struct HeaderLayout {
    struct Place {
        Field field;
        FieldLocation location;
    };
    std::array<Place, kFieldCount> places;
};

HeaderLayout sorted_layout(const TemplateTable& standard);

// The header lines are this wide before trailing blanks go.
inline constexpr std::size_t kConvertedLineWidth = 80;

// What Convert writes with: the standard template (its markers and field locations, with which
// the converted catalog will be scanned) and its layout for the new header lines.
struct Conversion {
    TemplateTable standard;
    HeaderLayout layout;
};

// The record's two header lines in the layout, without trailing blanks. Parts of a field that
// would fall outside the 80 columns are left out.
std::array<std::string, 2> converted_lines(const HeaderLayout& layout, const IndexRecord& record);
// The same into lines kept from entry to entry.
void converted_lines(const HeaderLayout& layout, const IndexRecord& record,
                     std::array<std::string, 2>& lines);

// The record's header in the layout: line 1, line 2 and an empty line, each ended with
// `line_end`.
std::string converted_header(const HeaderLayout& layout, const IndexRecord& record,
                             std::string_view line_end);

// Whether header lines made for the record scan back, with the standard template, into an
// entry's first line and the record's own fields (a value wider than its field, or one the
// field rules read otherwise, does not).
bool scans_back(const Conversion& conversion, const IndexRecord& record,
                const std::array<std::string, 2>& lines);

} // namespace tarv::workbench
