#pragma once
// The reject file: entries that do not fit the template, appended under a header line each,
// with their lines exactly as they stand in the catalog.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/reporter.hpp"
#include "common/template_table.hpp"
#include "platform/clock.hpp"
#include "platform/text_stream.hpp"

namespace tarv::workbench {

// "*** mm/dd/yy hh:mm:ss - CATALOG" and a line end.
std::string reject_header(const platform::LocalTime& now, const std::string& catalog_name);

// What the reject file takes of an entry: the catalog's bytes from the entry's first line up to
// the next entry's first line or the end of the text, exactly as they stand, and a line end
// when the text ended in a line without one (so the next header line starts a line of its own).
struct RejectSpan {
    std::uint64_t start = 0;
    std::uint64_t stop = 0;
    bool needs_line_end = false;
};

// Walks the lines of the entry that starts at the offset (as a scan cuts them) to find its span,
// and leaves the reader at the line that ended it, where the scan goes on. The span's bytes are
// appended to `bytes` unless there are more than kHeldSpanMax of them (`bytes` is then left as
// it was).
inline constexpr std::size_t kHeldSpanMax = std::size_t{1} << 20;
enum class SpanBytes { Held, TooLong, Unreadable };
SpanBytes find_reject_span(platform::TextReader& catalog, const TemplateTable& table,
                           std::uint64_t entry_offset, RejectSpan& span, std::string& bytes);

// Where a rejected entry comes from, and when.
struct RejectSource {
    int catalog_fd;
    const std::string& catalog_name;
    platform::LocalTime now;
};

// The reject file of one scan: opened (for appending) at the first rejected entry and kept open
// until the scan ends, so a catalog with many misfits is not slowed by an open per entry. When a
// write fails, the file is cut back to what it held before the scan (or removed when the scan
// made it), so that no entry is left in it half written.
class RejectFile {
public:
    explicit RejectFile(std::string name) : name_(std::move(name)) {}

    // Appends a header line and the entry's span: its bytes when they are given, otherwise read
    // from the catalog. False after a failure, which has been reported; the file then holds
    // what it held before the scan.
    bool append(const RejectSpan& span, const RejectSource& source, Reporter& reporter,
                std::optional<std::string_view> bytes = std::nullopt);
    // Reports that the catalog could not be read while an entry was looked at for this file;
    // the file gets back what it held before the scan.
    void catalog_unreadable(const std::string& catalog_name, Reporter& reporter);
    // Closes the file; false (reported) when something written was lost.
    bool close(Reporter& reporter);

private:
    void drop_this_scan();
    bool copy_span(const RejectSpan& span, int catalog_fd);

    std::string name_;
    platform::TextWriter out_;
    std::optional<std::uint64_t> size_before_; // nothing when the file did not exist
};

} // namespace tarv::workbench
