#include "workbench/catalog/save_writer.hpp"

#include <array>

#include "common/entry_scanner.hpp"
#include "common/file_spec.hpp"
#include "common/index_record.hpp"
#include "common/text.hpp"
#include "platform/file_identity.hpp"
#include "platform/text_stream.hpp"
#include "workbench/catalog/catalog_state.hpp"
#include "workbench/catalog/entry_lines.hpp"
#include "workbench/catalog/entry_window.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace tarv::workbench {

namespace {

constexpr long kCountInterval = 50;
constexpr std::string_view kDefaultLineEnd = "\r\n";
constexpr const char* kPreambleName = "the text before the first entry";
// Header line 1, header line 2 and the line that closes them: a scan takes none of them for the
// start of another entry.
constexpr long kLinesBeforeNextEntry = 3;

// The line end a line came with (empty when it has none).
std::string_view line_end_of(const platform::TextLine& line) {
    return line.raw.substr(line.text.size());
}

// Copies entries one after another, byte for byte; in convert mode their two header lines are
// replaced, and an entry that would not scan back the same is counted instead of written.
class EntryCopier {
public:
    EntryCopier(const SaveJob& job, platform::TextReader& catalog, ByteSink& sink,
                SaveWriteOutcome& outcome)
        : job_(job), catalog_(catalog), lines_(catalog, job.table), sink_(sink), outcome_(outcome) {
    }

    bool copy_preamble();
    bool copy(const IndexRecord& record);

private:
    bool next(platform::TextLine& line, EntryLine& status);
    bool write(std::string_view bytes);
    // A line of the entry as it goes out; in convert mode it must not look like an entry's
    // first line to the standard template.
    bool write_line(const platform::TextLine& line);
    // The lines of the entry that cannot begin another, as one run of bytes.
    bool copy_run();
    bool replace_header(const IndexRecord& record, platform::TextLine& line, EntryLine& status);
    void owe_end(long lines);
    // What is being copied (the entry named, or the text before the first entry) does not fit
    // the standard layout; the first such is named.
    void misfit(std::string_view name);
    bool converting() const { return job_.convert != nullptr; }

    const SaveJob& job_;
    platform::TextReader& catalog_;
    EntryLines lines_;
    ByteSink& sink_;
    SaveWriteOutcome& outcome_;
    // What the entry written last owes the next one (see owe_end); written only when another
    // entry follows, so the catalog's last entry ends as it did.
    std::string owed_end_;
    std::string entry_end_; // the first line end of the entry being copied
    bool last_has_end_ = true;
    bool last_ends_in_cr_ = false; // the last line written ends in a bare CR
    bool entry_fits_ = true;
    std::string entry_name_; // convert mode: the entry being copied, as NAME.EXT
    // Convert mode: the entry's new header lines, and the text written for them (kept from
    // entry to entry, so that they are not made anew for each).
    std::array<std::string, 2> header_;
    std::string header_text_;
};

bool EntryCopier::next(platform::TextLine& line, EntryLine& status) {
    status = lines_.next(line);
    if (status != EntryLine::ReadError)
        return true;
    job_.reporter.file_error(job_.source_name, FileVerb::Read);
    return false;
}

bool EntryCopier::write(std::string_view bytes) {
    // Once an entry does not fit, nothing more is written: the new catalog is given up.
    if (outcome_.misfits > 0 || sink_.write(bytes))
        return true;
    job_.reporter.file_error(job_.target_name, FileVerb::Write);
    return false;
}

void EntryCopier::misfit(std::string_view name) {
    if (!entry_fits_)
        return;
    entry_fits_ = false;
    if (outcome_.misfits++ == 0)
        outcome_.first_misfit = name;
}

bool EntryCopier::write_line(const platform::TextLine& line) {
    if (converting() && begins_entry(job_.convert->standard, line))
        misfit(entry_name_);
    if (entry_end_.empty())
        entry_end_ = line_end_of(line);
    last_has_end_ = line.has_end;
    last_ends_in_cr_ = line.has_end && line.raw.back() == '\r';
    return write(line.raw);
}

// What an entry owes the entry that follows it: the line end its last line lacks (it was the
// catalog's last line), and empty lines up to the three lines a scan reads before it looks for
// the next entry (an entry of one or two lines was the catalog's last as well), so that the
// next entry's first line is neither glued onto it nor read as one of its header lines.
void EntryCopier::owe_end(long lines) {
    // After a line that ends in a bare CR, an LF or a CR LF would join that line end (a run of
    // CRs followed by LF is one line end): what is owed then ends in bare CRs as well.
    const std::string_view end = last_ends_in_cr_     ? std::string_view("\r")
                                 : entry_end_.empty() ? kDefaultLineEnd
                                                      : std::string_view(entry_end_);
    owed_end_.clear();
    if (!last_has_end_)
        owed_end_ = end;
    for (long n = lines; n < kLinesBeforeNextEntry; ++n)
        owed_end_ += end;
}

// Lines skimmed past end in a line end each: the last of them ends in a bare CR only when its
// last byte is a CR (a CR LF, or a run of CRs and an LF, ends in the LF).
bool EntryCopier::copy_run() {
    const std::string_view run = lines_.skim();
    if (run.empty())
        return true;
    last_has_end_ = true;
    last_ends_in_cr_ = run.back() == '\r';
    return write(run);
}

bool EntryCopier::copy_preamble() {
    if (job_.preamble_end == 0)
        return true;
    if (!catalog_.seek(0)) {
        job_.reporter.file_error(job_.source_name, FileVerb::Read);
        return false;
    }
    entry_fits_ = true;
    platform::TextLine line;
    while (catalog_.tell() < job_.preamble_end) {
        const platform::ReadStatus status = catalog_.read_line(line, kCatalogLineMax);
        if (status == platform::ReadStatus::Error) {
            job_.reporter.file_error(job_.source_name, FileVerb::Read);
            return false;
        }
        if (status == platform::ReadStatus::End)
            break;
        if (converting() && begins_entry(job_.convert->standard, line))
            misfit(kPreambleName);
        if (!write(line.raw))
            return false;
    }
    owed_end_.clear();
    return true;
}

// Reads the old header lines and writes the converted ones, when they scan back into the
// record's own fields. They end as the old ones did, so the saved catalog keeps one line-end
// style.
bool EntryCopier::replace_header(const IndexRecord& record, platform::TextLine& line,
                                 EntryLine& status) {
    // The new lines end as the old second one did: the line behind it never joined that end,
    // so it joins none of them (after an end of bare CRs, a line that begins with an LF would).
    std::string header_end;
    while (lines_.count() < 2) {
        if (!next(line, status))
            return false;
        if (status == EntryLine::End)
            break;
        if (entry_end_.empty())
            entry_end_ = line_end_of(line);
        header_end = line_end_of(line);
    }
    converted_lines(job_.convert->layout, record, header_);
    if (!scans_back(*job_.convert, record, header_))
        misfit(entry_name_);
    // A second line longer than a piece has no end of its own here: the first line's serves.
    const std::string_view end = !header_end.empty()   ? std::string_view(header_end)
                                 : !entry_end_.empty() ? std::string_view(entry_end_)
                                                       : kDefaultLineEnd;
    header_text_.clear();
    for (const std::string& header_line : header_) {
        header_text_ += header_line;
        header_text_ += end;
    }
    header_text_ += end;
    last_has_end_ = true;
    last_ends_in_cr_ = end.back() == '\r';
    return write(header_text_);
}

bool EntryCopier::copy(const IndexRecord& record) {
    if (!lines_.start(record.offset)) {
        job_.reporter.file_error(job_.source_name, FileVerb::Read);
        return false;
    }
    // An entry that was the catalog's last may have no line end; here another entry follows.
    if (!owed_end_.empty() && !write(owed_end_))
        return false;
    owed_end_.clear();
    entry_end_.clear();
    last_has_end_ = true;
    last_ends_in_cr_ = false;
    entry_fits_ = true;
    if (converting())
        entry_name_.assign(record.name).append(".").append(record.extension);
    platform::TextLine line;
    EntryLine status = EntryLine::Line;
    if (converting() && !replace_header(record, line, status))
        return false;
    const bool in_runs = job_.copy_in_runs && !converting();
    while (status != EntryLine::End) {
        if (in_runs && !copy_run())
            return false;
        if (!next(line, status))
            return false;
        if (status == EntryLine::Line && !write_line(line))
            return false;
    }
    owe_end(converting() ? kLinesBeforeNextEntry : lines_.count());
    return true;
}

} // namespace

SaveWriteOutcome write_saved_catalog(const SaveJob& job, ByteSink& sink) {
    SaveWriteOutcome outcome;
    platform::TextReader catalog;
    if (!open_indexed_catalog(catalog, job.source_name, job.source_identity, job.reporter)) {
        outcome.result = SaveWrite::Failed;
        return outcome;
    }
    IndexFile index;
    if (index.open(job.index_name, IndexFile::Mode::Read, job.reporter) != IndexOpen::Opened) {
        outcome.result = SaveWrite::Failed;
        return outcome;
    }
    job.show_entry_count(0);
    EntryCopier copier(job, catalog, sink, outcome);
    if (!copier.copy_preamble()) {
        outcome.result = SaveWrite::Failed;
        return outcome;
    }
    // Entries are read ahead a window at a time, in the catalog's order.
    EntryWindow window(index, catalog);
    for (;;) {
        const RecordRead read = read_next_record(window, job.index_name, job.reporter);
        if (read == RecordRead::ReadError) {
            outcome.result = SaveWrite::ReadError;
            return outcome;
        }
        if (read != RecordRead::Read)
            break;
        if (!copier.copy(window.record())) {
            outcome.result = SaveWrite::Failed;
            return outcome;
        }
        if (++outcome.entries % kCountInterval == 0)
            job.show_entry_count(outcome.entries);
    }
    job.show_entry_count(outcome.entries);
    // Another program that changed or cut the catalog while it was being copied left entries
    // read in part or not at all: the new catalog would lack them.
    if (job.source_identity && platform::file_identity(catalog.fd()) != job.source_identity) {
        job.reporter.notice(
            catalog_changed_message(FileSpec::from_full_name(job.source_name).file_name));
        outcome.result = SaveWrite::Failed;
        return outcome;
    }
    if (outcome.misfits > 0)
        outcome.result = SaveWrite::DoesNotFit;
    return outcome;
}

} // namespace tarv::workbench
