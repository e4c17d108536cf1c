#pragma once
#include <string_view>

#include "common/template_table.hpp"

namespace tarv {

// Whether a cleaned catalog line is an entry's first header line by the template's markers.
bool is_entry_first_line(const TemplateTable& table, std::string_view line);

// The cell of a field: the header line's text from the field's column, width characters long or
// up to the line's end. Empty for a line number other than 1 or 2, a column or width below 1,
// or a column beyond the line's end.
std::string_view cut_cell(const FieldLocation& where, std::string_view line1,
                          std::string_view line2);

} // namespace tarv
