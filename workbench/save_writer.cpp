#include "workbench/save_writer.hpp"

#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/index_record.hpp"
#include "common/text.hpp"
#include "platform/text_stream.hpp"
#include "workbench/index_reader.hpp"

namespace tarv::workbench {

namespace {

constexpr long kCountInterval = 50;
// The header lines and the line after them, which the scan never takes for an entry's start.
constexpr long kLinesNeverFirst = 3;
constexpr std::string_view kDefaultLineEnd = "\r\n";

// Copies one entry: from the record's offset up to the line before the next line the entry
// markers recognise, or to the end of the catalog. Lines are read in the same pieces as the
// index was built from, and looked at as the scan looks at them: the two header lines and the
// line that closes them never begin an entry, so no line between two indexed entries is lost.
class EntryCopier {
public:
    EntryCopier(const SaveJob& job, platform::TextReader& catalog, ByteSink& sink)
        : job_(job), catalog_(catalog), sink_(sink) {}

    bool copy(const IndexRecord& record);

private:
    bool read(platform::TextLine& line, platform::ReadStatus& status);
    bool write(std::string_view bytes);
    bool write_converted_header(const IndexRecord& record, std::string_view line_end);

    const SaveJob& job_;
    platform::TextReader& catalog_;
    ByteSink& sink_;
};

bool EntryCopier::read(platform::TextLine& line, platform::ReadStatus& status) {
    status = catalog_.read_line(line, kCatalogLineMax);
    if (status != platform::ReadStatus::Error)
        return true;
    job_.reporter.file_error(job_.source_name, FileVerb::Read);
    return false;
}

bool EntryCopier::write(std::string_view bytes) {
    if (sink_.write(bytes))
        return true;
    job_.reporter.file_error(job_.target_name, FileVerb::Write);
    return false;
}

bool EntryCopier::write_converted_header(const IndexRecord& record, std::string_view line_end) {
    return write(converted_header(*job_.convert, record, line_end));
}

bool EntryCopier::copy(const IndexRecord& record) {
    if (record.offset < 0 || !catalog_.seek(static_cast<std::uint64_t>(record.offset))) {
        job_.reporter.file_error(job_.source_name, FileVerb::Read);
        return false;
    }
    platform::TextLine line;
    platform::ReadStatus status = platform::ReadStatus::Line;
    long lines_read = 0;
    // In convert mode the old header lines are read first; the new header takes the line end
    // they had, so the saved catalog keeps one line-end style.
    if (job_.convert != nullptr) {
        std::string line_end;
        for (; lines_read < 2; ++lines_read) {
            if (!read(line, status))
                return false;
            if (status == platform::ReadStatus::End)
                break;
            if (line_end.empty() && line.has_end)
                line_end = line.raw.substr(line.text.size());
        }
        if (!write_converted_header(record, line_end.empty() ? kDefaultLineEnd : line_end))
            return false;
        if (status == platform::ReadStatus::End)
            return true;
    }
    for (;; ++lines_read) {
        if (!read(line, status))
            return false;
        if (status == platform::ReadStatus::End)
            return true;
        if (lines_read >= kLinesNeverFirst && is_entry_first_line(job_.table, clean_line(line.text)))
            return true;
        if (!write(line.raw))
            return false;
    }
}

} // namespace

SaveWriteOutcome write_saved_catalog(const SaveJob& job, ByteSink& sink) {
    SaveWriteOutcome outcome;
    platform::TextReader catalog;
    if (!catalog.open(job.source_name)) {
        job.reporter.file_error(job.source_name, FileVerb::Open);
        outcome.result = SaveWrite::Failed;
        return outcome;
    }
    IndexRecord index;
    if (index.open(job.index_name, IndexRecord::Mode::Read, job.reporter) != 0) {
        outcome.result = SaveWrite::Failed;
        return outcome;
    }
    job.show_entry_count(0);
    EntryCopier copier(job, catalog, sink);
    for (;;) {
        const int read = read_next_record(index, job.index_name, job.reporter);
        if (read == kRecordReadError) {
            outcome.result = SaveWrite::ReadError;
            return outcome;
        }
        if (read != kRecordRead)
            break;
        if (!copier.copy(index)) {
            outcome.result = SaveWrite::Failed;
            return outcome;
        }
        if (++outcome.entries % kCountInterval == 0)
            job.show_entry_count(outcome.entries);
    }
    job.show_entry_count(outcome.entries);
    return outcome;
}

} // namespace tarv::workbench
