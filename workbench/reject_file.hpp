#pragma once
// The reject file: entries that do not fit the template, appended under a header line each,
// with their lines exactly as they stand in the catalog.

#include <cstdint>
#include <string>

#include "common/reporter.hpp"
#include "common/template_table.hpp"
#include "platform/clock.hpp"
#include "platform/text_stream.hpp"

namespace tarv::workbench {

// "*** mm/dd/yy hh:mm:ss - CATALOG" and a line end.
std::string reject_header(const platform::LocalTime& now, const std::string& catalog_name);

struct RejectRequest {
    platform::TextReader& catalog;
    const std::string& catalog_name;
    const std::string& reject_name;
    const TemplateTable& table;
    std::uint64_t entry_offset;
    platform::LocalTime now;
};

// Appends the entry that starts at the offset: its first line, then the lines up to the next
// entry's first line or the catalog's end. Leaves the catalog positioned at the line that ended
// the copy. False after a failure, which has been reported.
bool reject_entry(const RejectRequest& request, Reporter& reporter);

} // namespace tarv::workbench
