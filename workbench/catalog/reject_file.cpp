/*
 * Copies the catalog entries the template rejects into the reject file, each one after a header
 * line that stamps the time and names the catalog. find_reject_span reads lines from an entry's
 * offset up to the next entry's start and holds the bytes when the span is short.
 * RejectFile::append writes the header, then either those held bytes or a copy read straight from
 * the catalog's descriptor. The writer opens on the first append, after the file's size has been
 * noted, so a write failure can undo this scan's output.
 */
#include "workbench/catalog/reject_file.hpp"

#include <algorithm>
#include <cstdio>

#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"
#include "platform/fd_io.hpp"
#include "platform/file_ops.hpp"

namespace tarv::workbench {

// Each field is reduced mod 100 so that it prints in two digits and the 17-character stamp fits
// the buffer.
std::string reject_header(const platform::LocalTime& now, const std::string& catalog_name) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d", now.month % 100,
                  now.day % 100, now.year % 100, now.hour % 100, now.minute % 100,
                  now.second % 100);
    return "*** " + std::string(stamp) + " - " + catalog_name + "\n";
}

SpanBytes find_reject_span(platform::TextReader& catalog, const TemplateTable& table,
                           std::uint64_t entry_offset, RejectSpan& span, std::string& bytes) {
    // Start equals stop until a line is taken, so an offset at the catalog's end gives an empty
    // span.
    span = {entry_offset, entry_offset, false};
    const std::size_t before = bytes.size();
    if (!catalog.seek(entry_offset))
        return SpanBytes::Unreadable;
    platform::TextLine line;
    // The first line is never tested as an entry start, because it is the rejected entry's own
    // first line.
    for (bool first = true;; first = false) {
        const platform::ReadStatus status = catalog.read_line(line, kCatalogLineMax);
        if (status == platform::ReadStatus::Error)
            return SpanBytes::Unreadable;
        if (status == platform::ReadStatus::End)
            break;
        if (!first && begins_entry(table, line)) {
            // Seeks back so that the reader stands at the next entry's first line.
            if (!catalog.seek(line.start))
                return SpanBytes::Unreadable;
            break;
        }
        span.stop = line.next;
        // True only for an unterminated last line of the file; append then adds the newline that
        // the copied bytes lack.
        span.needs_line_end = !line.has_end && catalog.at_end();
        // Lines are held only while the whole span stays within kHeldSpanMax; once it is over,
        // appending stops and the held part is cut off below.
        if (span.stop - span.start <= kHeldSpanMax)
            bytes.append(line.raw);
    }
    if (span.stop - span.start <= kHeldSpanMax)
        return SpanBytes::Held;
    // Restores the length on entry, so bytes held for earlier spans stay.
    bytes.resize(before);
    return SpanBytes::TooLong;
}

bool RejectFile::append(const RejectSpan& span, const RejectSource& source, Reporter& reporter,
                        std::optional<std::string_view> bytes) {
    if (!out_.is_open()) {
        // Nothing here means the file did not exist, and drop_this_scan then removes it instead of
        // truncating.
        size_before_ = platform::file_size(name_);
        if (!out_.open(name_, platform::TextWriter::Mode::Append)) {
            reporter.file_error(name_, FileVerb::Open);
            return false;
        }
    }
    if (!out_.write(reject_header(source.now, source.catalog_name))) {
        drop_this_scan();
        reporter.file_error(name_, FileVerb::Write);
        return false;
    }
    if (bytes) {
        // A failure of this write shows in failed() below.
        out_.write_raw(*bytes);
    } else if (!copy_span(span, source.catalog_fd)) {
        catalog_unreadable(source.catalog_name, reporter);
        return false;
    }
    if ((span.needs_line_end && !out_.write("\n")) || out_.failed()) {
        drop_this_scan();
        reporter.file_error(name_, FileVerb::Write);
        return false;
    }
    return true;
}

void RejectFile::catalog_unreadable(const std::string& catalog_name, Reporter& reporter) {
    if (out_.is_open())
        drop_this_scan();
    reporter.file_error(catalog_name, FileVerb::Read);
}

// Copies the span's bytes; false when the catalog could not be read (a write failure shows in
// the writer).
bool RejectFile::copy_span(const RejectSpan& span, int catalog_fd) {
    char block[std::size_t{64} << 10];
    for (std::uint64_t at = span.start; at < span.stop;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof block, span.stop - at));
        const std::ptrdiff_t got = platform::read_full_at(catalog_fd, block, want, at);
        if (got <= 0)
            return false;
        // A write failure returns true: the writer's failed flag reports it in append, not as a
        // catalog read error.
        if (!out_.write_raw({block, static_cast<std::size_t>(got)}))
            return true;
        at += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool RejectFile::close(Reporter& reporter) {
    if (!out_.is_open())
        return true;
    // A write that failed before has been reported (and its scan dropped) by append().
    const bool reported = out_.failed();
    if (out_.close())
        return true;
    // A failure seen only at close is reported once here; one already reported by append is not
    // repeated.
    if (!reported) {
        drop_this_scan();
        reporter.file_error(name_, FileVerb::Write);
    }
    return false;
}

// Some of the scan's bytes may have reached the file before the failure, an entry cut off among
// them: the file gets back what it held before the scan.
void RejectFile::drop_this_scan() {
    if (size_before_)
        (void)platform::truncate_file(name_, *size_before_);
    else
        (void)platform::remove_file(name_);
}

} // namespace tarv::workbench
