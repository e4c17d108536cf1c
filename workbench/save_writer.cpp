/*
 * Writes a saved catalog. Each record read from the index gives an entry's offset in the source
 * catalog, and EntryCopier copies that entry's lines to the sink. In convert mode it first
 * replaces the entry's first two lines with a header built from the record. The copier keeps one
 * EntryLines reader over the catalog for the whole run and restarts it at each record's offset.
 * Any open, read or write failure is reported once, where it happens, and ends the run; an index
 * read error ends it as ReadError.
 */
#include "workbench/save_writer.hpp"

#include "common/index_record.hpp"
#include "common/text.hpp"
#include "platform/text_stream.hpp"
#include "workbench/entry_lines.hpp"
#include "workbench/index_reader.hpp"

namespace tarv::workbench {

namespace {

constexpr long kCountInterval = 50;
constexpr std::string_view kDefaultLineEnd = "\r\n";

// Copies one entry, byte for byte; in convert mode its two header lines are replaced.
class EntryCopier {
public:
    EntryCopier(const SaveJob& job, platform::TextReader& catalog, ByteSink& sink)
        : job_(job), lines_(catalog, job.table), sink_(sink) {}

    bool copy(const IndexRecord& record);

private:
    bool next(platform::TextLine& line, EntryLine& status);
    bool write(std::string_view bytes);
    bool replace_header(const IndexRecord& record, platform::TextLine& line, EntryLine& status);

    const SaveJob& job_;
    EntryLines lines_;
    ByteSink& sink_;
};

bool EntryCopier::next(platform::TextLine& line, EntryLine& status) {
    status = lines_.next(line);
    if (status != EntryLine::ReadError)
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

// Reads the old header lines and writes the converted ones. They end as the old ones did, so
// the saved catalog keeps one line-end style.
bool EntryCopier::replace_header(const IndexRecord& record, platform::TextLine& line,
                                 EntryLine& status) {
    // Stays empty until a header line with an ending is read. For example, raw "TITLE\r\n" with
    // text "TITLE" gives "\r\n". If neither header line has an ending, kDefaultLineEnd is used.
    std::string line_end;
    // Stops after the second line, or earlier at End. The status left here tells copy whether any
    // lines remain to read.
    while (lines_.count() < 2) {
        if (!next(line, status))
            return false;
        if (status == EntryLine::End)
            break;
        if (line_end.empty() && line.has_end)
            line_end = line.raw.substr(line.text.size());
    }
    return write(
        converted_header(*job_.convert, record, line_end.empty() ? kDefaultLineEnd : line_end));
}

bool EntryCopier::copy(const IndexRecord& record) {
    if (!lines_.start(record.offset)) {
        job_.reporter.file_error(job_.source_name, FileVerb::Read);
        return false;
    }
    platform::TextLine line;
    EntryLine status = EntryLine::Line;
    if (job_.convert != nullptr && !replace_header(record, line, status))
        return false;
    // Lines are written raw, with their own endings. The read that reports End writes nothing.
    while (status != EntryLine::End) {
        if (!next(line, status))
            return false;
        if (status == EntryLine::Line && !write(line.raw))
            return false;
    }
    return true;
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
        // Any other result means the index has run out, and the entries copied so far count as
        // done.
        if (read != kRecordRead)
            break;
        if (!copier.copy(index)) {
            outcome.result = SaveWrite::Failed;
            return outcome;
        }
        // Counts after each copied entry, so 50, 100 and so on are shown here; a final count such
        // as 123 is shown after the loop.
        if (++outcome.entries % kCountInterval == 0)
            job.show_entry_count(outcome.entries);
    }
    job.show_entry_count(outcome.entries);
    return outcome;
}

} // namespace tarv::workbench
