#pragma once
// The standard template built beside the programs, read into a table.

#include <string>

#include "common/template_reader.hpp"
#include "platform/text_stream.hpp"
#include "support/recording_reporter.hpp"

namespace tarv::test {

// False when the template could not be opened or read without a complaint.
inline bool load_standard_template(TemplateTable& table) {
    platform::TextReader tpl;
    RecordingReporter reporter;
    return tpl.open(std::string(TARV_BIN_DIR) + "/TARVSTD.TPL") &&
           read_template(tpl, "TARVSTD.TPL", table, reporter) == TemplateRead::Complete;
}

} // namespace tarv::test
