#pragma once
// The reject file: entries that do not fit the template, appended under a header line each,
// with their lines exactly as they stand in the catalog.

#include <cstdint>
#include <optional>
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
    const TemplateTable& table;
    std::uint64_t entry_offset;
    platform::LocalTime now;
};

// The reject file of one scan: opened (for appending) at the first rejected entry and kept open
// until the scan ends, so a catalog with many misfits is not slowed by an open per entry. When a
// write fails, the file is cut back to what it held before the scan (or removed when the scan
// made it), so that no entry is left in it half written.
class RejectFile {
public:
    explicit RejectFile(std::string name) : name_(std::move(name)) {}

    // Appends the entry that starts at the offset: its first line, then the lines up to the
    // next entry's first line or the catalog's end. Leaves the catalog positioned at the line
    // that ended the copy. False after a failure, which has been reported.
    bool append(const RejectRequest& request, Reporter& reporter);
    // Closes the file; false (reported) when something written was lost.
    bool close(Reporter& reporter);

private:
    void drop_this_scan();

    std::string name_;
    platform::TextWriter out_;
    std::optional<std::uint64_t> size_before_; // nothing when the file did not exist
};

} // namespace tarv::workbench
