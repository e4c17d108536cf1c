#pragma once
#include <string_view>

#include "common/reporter.hpp"
#include "common/template_table.hpp"
#include "platform/text_stream.hpp"

namespace tarv {

// How reading a template ended. Every failure has been reported when the reader returns.
enum class TemplateRead {
    Complete,  // every marker and field value is in the table
    ReadError, // reported as the file-error message with the template's name
    Malformed, // a marker line without a comma, or a missing or zero field value: reported as
               // a notice followed by catalog_given_up()
};

// Reads an open template stream to its end into the table and closes the stream.
TemplateRead read_template(platform::TextReader& stream, std::string_view name,
                           TemplateTable& table, Reporter& reporter);

} // namespace tarv
