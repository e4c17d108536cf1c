#include "workbench/catalog/index_builder.hpp"

#include <optional>
#include <string>
#include <vector>

#include "common/chunked_scan.hpp"
#include "common/end_mark.hpp"
#include "common/entry_fields.hpp"
#include "common/entry_scanner.hpp"
#include "common/index_record.hpp"
#include "common/text.hpp"
#include "platform/text_stream.hpp"
#include "workbench/catalog/reject_file.hpp"

namespace tarv::workbench {

namespace {

constexpr long kCountInterval = 50;

// An entry a chunk's scan rejected, and how many of the chunk's records come before it.
struct RejectedEntry {
    RejectSpan span;
    std::size_t records_before = 0;
    // Where its bytes start in the chunk's reject bytes, when they are held there (a span too
    // long to hold is read from the catalog when it is written).
    std::size_t bytes_at = 0;
    bool bytes_held = false;
};

// One chunk's share of the index build.
struct ChunkIndex {
    std::string records; // index records, each with its line end: its first `used` bytes; it
                         // only grows
    std::size_t used = 0;
    std::vector<RejectedEntry> rejects;
    std::string reject_bytes;
    // The catalog could not be read while the last rejected entry's span was looked for.
    bool reject_unreadable = false;
    std::optional<std::uint64_t> first_entry; // the chunk's first entry, indexed or rejected
    // Where the catalog's text ended, when it ended in this chunk.
    std::optional<std::uint64_t> text_end;
};

constexpr std::size_t kRecordBytes = kIndexRecordLength + 2;
// The record's texts are parts of the scanner's header lines, which may be read that far ahead.
static_assert(kHeaderReadAhead >= kRecordTextReadAhead);

// Scans one chunk of the catalog (on a worker thread).
class ChunkScanner {
public:
    ChunkScanner(const TemplateTable& table, platform::TextReader& catalog, ChunkIndex& out)
        : table_(table), catalog_(catalog), out_(out), scanner_(table) {
        out_.used = 0;
        out_.rejects.clear();
        out_.reject_bytes.clear();
        out_.reject_unreadable = false;
        out_.first_entry.reset();
        out_.text_end.reset();
    }

    ChunkStatus run(std::uint64_t end) {
        platform::TextLine line;
        for (;;) {
            switch (read_chunk_line(catalog_, scanner_, end, line)) {
            case ChunkRead::Line:
                if (scanner_.feed(line) && !take_entry())
                    return ChunkStatus::ReadFailed;
                break;
            case ChunkRead::ChunkOver:
                return ChunkStatus::Whole;
            case ChunkRead::TextEnded:
                out_.text_end = catalog_.tell();
                // The text's end completes an entry whose header lines are its last lines.
                if (scanner_.finish() && !take_entry())
                    return ChunkStatus::ReadFailed;
                return ChunkStatus::TextEnded;
            case ChunkRead::ReadFailed:
                return ChunkStatus::ReadFailed;
            }
        }
    }

private:
    // False when the catalog could not be read.
    bool take_entry() {
        if (!out_.first_entry)
            out_.first_entry = scanner_.entry_offset();
        const EntryFields fields =
            process_entry(table_, scanner_.line1(), scanner_.line2(), HeaderBytes::ReadAhead);
        if (fields.bad)
            return reject();
        // A field too long for its column makes a record longer than 60: the entry is rejected.
        if (out_.records.size() < out_.used + kRecordBytes + kRecordSlack)
            out_.records.resize(2 * (out_.used + kRecordBytes + kRecordSlack));
        if (!put_record_ahead(out_.records.data() + out_.used,
                              {fields.name, fields.extension, fields.uploader, fields.library,
                               fields.type, fields.size, fields.count, fields.date.text(),
                               static_cast<std::int64_t>(scanner_.entry_offset())}))
            return reject();
        out_.used += kRecordBytes;
        return true;
    }

    // The reject file takes the entry up to the next entry's first line, and the scan goes on
    // from there.
    bool reject() {
        RejectedEntry& rejected = out_.rejects.emplace_back();
        rejected.records_before = out_.used / kRecordBytes;
        rejected.bytes_at = out_.reject_bytes.size();
        const SpanBytes walked = find_reject_span(catalog_, table_, scanner_.entry_offset(),
                                                  rejected.span, out_.reject_bytes);
        rejected.bytes_held = walked == SpanBytes::Held;
        out_.reject_unreadable = walked == SpanBytes::Unreadable;
        return !out_.reject_unreadable;
    }

    const TemplateTable& table_;
    platform::TextReader& catalog_;
    ChunkIndex& out_;
    EntryScanner scanner_;
};

// Writes the chunks' records and rejected entries in order (on the calling thread).
class ChunkWriter {
public:
    ChunkWriter(const IndexBuild& build, int catalog_fd, IndexBuildOutcome& outcome)
        : build_(build), catalog_fd_(catalog_fd), outcome_(outcome),
          rejects_(build.names.reject.full_name) {}

    // False when the pass is to stop; outcome_.result says why.
    bool take(const ChunkIndex& part) {
        if (!outcome_.first_entry)
            outcome_.first_entry = part.first_entry;
        if (part.text_end)
            text_end_ = part.text_end;
        std::size_t written = 0;
        for (std::size_t i = 0; i < part.rejects.size(); ++i) {
            const RejectedEntry& rejected = part.rejects[i];
            if (!write_records(part, written, rejected.records_before))
                return false;
            written = rejected.records_before;
            ++outcome_.rejected;
            if (part.reject_unreadable && i + 1 == part.rejects.size()) {
                rejects_.catalog_unreadable(build_.names.catalog.full_name, build_.reporter);
                return fail(BuildResult::WriteFailed);
            }
            const RejectSource source{catalog_fd_, build_.names.catalog.full_name,
                                      platform::local_time_now()};
            std::optional<std::string_view> bytes;
            if (rejected.bytes_held) {
                bytes = std::string_view(part.reject_bytes)
                            .substr(rejected.bytes_at, rejected.span.stop - rejected.span.start);
            }
            if (!rejects_.append(rejected.span, source, build_.reporter, bytes))
                return fail(BuildResult::WriteFailed);
        }
        return write_records(part, written, part.used / kRecordBytes);
    }

    std::optional<std::uint64_t> text_end() const { return text_end_; }

    // Closes the reject file: the build result.
    BuildResult finish(BuildResult result) {
        if (!rejects_.close(build_.reporter) && result == BuildResult::Done)
            return BuildResult::WriteFailed;
        return result;
    }

private:
    bool write_records(const ChunkIndex& part, std::size_t from, std::size_t to) {
        if (to == from)
            return true;
        const std::string_view records =
            std::string_view(part.records).substr(from * kRecordBytes, (to - from) * kRecordBytes);
        if (build_.index.write_formatted(records) != IndexWrite::Written) {
            build_.reporter.file_error(build_.names.index.full_name, FileVerb::Write);
            return fail(BuildResult::WriteFailed);
        }
        const long before = outcome_.entries;
        outcome_.entries += static_cast<long>(to - from);
        for (long count = (before / kCountInterval + 1) * kCountInterval; count <= outcome_.entries;
             count += kCountInterval)
            build_.show_entry_count(count);
        return true;
    }

    bool fail(BuildResult result) {
        outcome_.result = result;
        return false;
    }

    const IndexBuild& build_;
    int catalog_fd_;
    IndexBuildOutcome& outcome_;
    RejectFile rejects_;
    std::optional<std::uint64_t> text_end_;
};

// Reads the catalog to its end into the index and the reject file; the build result.
BuildResult scan_catalog(const IndexBuild& build, platform::TextReader& catalog,
                         IndexBuildOutcome& outcome) {
    ChunkWriter writer(build, catalog.fd(), outcome);
    const PassResult pass = scan_in_chunks<ChunkIndex>(
        catalog.fd(), build.table, build.plan,
        [&](platform::TextReader& reader, ChunkRange range, ChunkIndex& part) {
            return ChunkScanner(build.table, reader, part).run(range.end);
        },
        [&](const ChunkIndex& part) { return writer.take(part); });
    if (pass == PassResult::ReadFailed) {
        build.reporter.file_error(build.names.catalog.full_name, FileVerb::Read);
        return writer.finish(BuildResult::FileFailed);
    }
    if (pass == PassResult::Done && writer.text_end())
        outcome.unread_after_mark = mark_with_text_behind(catalog.fd(), *writer.text_end());
    return writer.finish(pass == PassResult::Done ? BuildResult::Done : outcome.result);
}

} // namespace

IndexBuildOutcome build_index(const IndexBuild& build) {
    IndexBuildOutcome outcome;
    if (build.index.open(build.names.index.full_name, IndexFile::Mode::Write, build.reporter) !=
        IndexOpen::Opened) {
        outcome.result = BuildResult::FileFailed;
        return outcome;
    }
    platform::TextReader catalog;
    switch (catalog.open_regular(build.names.catalog.full_name)) {
    case platform::TextReader::OpenResult::Opened:
        break;
    case platform::TextReader::OpenResult::Failed:
        build.reporter.file_error(build.names.catalog.full_name, FileVerb::Open);
        outcome.result = BuildResult::FileFailed;
        return outcome;
    case platform::TextReader::OpenResult::NotRegular:
        // A FIFO would never end its text, nor would /dev/zero.
        build.reporter.file_message(not_regular_file_message(build.names.catalog.full_name));
        outcome.result = BuildResult::FileFailed;
        return outcome;
    }
    outcome.catalog_time = platform::file_time(catalog.fd());
    outcome.catalog_identity = platform::file_identity(catalog.fd());
    build.show_entry_count(0);
    outcome.result = scan_catalog(build, catalog, outcome);
    if (outcome.result == BuildResult::Done && build.index.close() != IndexClose::Closed) {
        build.reporter.file_error(build.names.index.full_name, FileVerb::Write);
        outcome.result = BuildResult::WriteFailed;
    }
    if (outcome.result != BuildResult::Done)
        return outcome;
    build.show_entry_count(outcome.entries);
    if (outcome.rejected != 0) {
        build.reporter.notice("WARNING " + std::to_string(outcome.rejected) +
                              " entries rejected. Copied to " + build.names.reject.full_name);
    }
    return outcome;
}

} // namespace tarv::workbench
