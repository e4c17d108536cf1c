/*
 * Copies the index into the work file and leaves out each record that matches the record kept just
 * before it, in columns 1-21 and 27-35. Only neighbouring copies are caught, so the index must
 * already be sorted to bring copies together. Records are read with read_next_record and written
 * with write_kept_record. The outcome counts the kept and deleted records, and it is marked Failed
 * on any open, read, write or close error.
 */
#include "workbench/duplicate_removal.hpp"

#include "common/index_record.hpp"
#include "workbench/index_reader.hpp"

namespace tarv::workbench {

namespace {

// Columns 1-21 and 27-35 (0-based starts 0 and 26).
bool same_file(const IndexRecord& record, const std::string& previous) {
    // An empty previous means nothing has been kept yet, so the first record is always kept
    // without comparing.
    return !previous.empty() && record.compare_columns(previous, 21, 0) == 0 &&
           record.compare_columns(previous, 9, 26) == 0;
}

} // namespace

DropOutcome write_without_duplicates(const std::string& index_name, const std::string& work_name,
                                     Reporter& reporter, const std::function<void()>& on_drop) {
    DropOutcome outcome;
    IndexRecord index;
    IndexRecord work;
    if (index.open(index_name, IndexRecord::Mode::Read, reporter) != 0 ||
        work.open(work_name, IndexRecord::Mode::Write, reporter) != 0) {
        outcome.result = DropResult::Failed;
        return outcome;
    }
    std::string previous;
    for (;;) {
        const int read = read_next_record(index, index_name, reporter);
        if (read == kRecordReadError) {
            outcome.result = DropResult::Failed;
            return outcome;
        }
        if (read != kRecordRead)
            break;
        // previous is not updated on a drop, so in a run of three copies both later ones are
        // compared against the first, kept copy.
        if (same_file(index, previous)) {
            ++outcome.deleted;
            on_drop();
            continue;
        }
        previous = index.record_text;
        if (!write_kept_record(work, index.record_text)) {
            reporter.file_error(work_name, FileVerb::Write);
            outcome.result = DropResult::Failed;
            return outcome;
        }
        ++outcome.kept;
    }
    // A failed close of the work file marks the outcome Failed, but the kept and deleted counts
    // are still returned.
    if (work.close() != 0) {
        reporter.file_error(work_name, FileVerb::Write);
        outcome.result = DropResult::Failed;
    }
    return outcome;
}

} // namespace tarv::workbench
