/*
 * Copies a sorted index into a work file record by record, leaving out each record that matches
 * the last kept one in columns 1-21 and 27-35. Kept and dropped records are counted in the
 * outcome; the first open, read, write or close failure marks it Failed, with the counts so far.
 */
#include "workbench/catalog/duplicate_removal.hpp"

#include "common/index_file.hpp"
#include "common/index_record.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace tarv::workbench {

namespace {

// Columns 1-21 and 27-35 (0-based starts 0 and 26).
bool same_file(const IndexRecord& record, const std::string& previous) {
    // Previous starts empty, so the first record is always kept.
    return !previous.empty() && record.compare_columns(previous, 21, 0) == 0 &&
           record.compare_columns(previous, 9, 26) == 0;
}

} // namespace

DropOutcome write_without_duplicates(const std::string& index_name, const std::string& work_name,
                                     Reporter& reporter, const std::function<void()>& on_drop) {
    DropOutcome outcome;
    IndexFile index;
    IndexFile work;
    if (index.open(index_name, IndexFile::Mode::Read, reporter) != IndexOpen::Opened ||
        work.open(work_name, IndexFile::Mode::Write, reporter) != IndexOpen::Opened) {
        outcome.result = DropResult::Failed;
        return outcome;
    }
    IndexRecord record;
    std::string previous;
    for (;;) {
        const RecordRead read = read_next_record(index, record, index_name, reporter);
        if (read == RecordRead::ReadError) {
            outcome.result = DropResult::Failed;
            return outcome;
        }
        if (read != RecordRead::Read)
            break;
        if (same_file(record, previous)) {
            ++outcome.deleted;
            on_drop();
            continue;
        }
        // Only kept records become the comparison base: with three equal records in a row, the
        // second and third are each compared with the first, so two are dropped.
        previous = record.record_text;
        if (write_kept_record(work, record) != IndexWrite::Written) {
            reporter.file_error(work_name, FileVerb::Write);
            outcome.result = DropResult::Failed;
            return outcome;
        }
        ++outcome.kept;
    }
    // A failed close still returns the counts, marked Failed.
    if (work.close() != IndexClose::Closed) {
        reporter.file_error(work_name, FileVerb::Write);
        outcome.result = DropResult::Failed;
    }
    return outcome;
}

} // namespace tarv::workbench
