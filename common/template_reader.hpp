#pragma once
#include <string_view>

#include "common/reporter.hpp"
#include "common/template_table.hpp"
#include "platform/text_stream.hpp"

namespace tarv {

// Reads an open template stream to its end into the table and closes the stream. Returns 0
// when the template is complete; 1 after an error, which has been reported (a read error as
// the file-error message with `name`; a marker line without a comma, or a missing or zero
// field value, as a notice followed by catalog_given_up()).
int read_template(platform::TextReader& stream, std::string_view name, TemplateTable& table,
                  Reporter& reporter);

} // namespace tarv
