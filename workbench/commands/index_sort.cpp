#include "workbench/commands/index_sort.hpp"

#include "workbench/catalog/index_shape.hpp"
#include "workbench/catalog/kept_index.hpp"
#include "workbench/catalog/sorter_run.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

constexpr const char* kNotSorted = ". Index not sorted.";

// The sorter on the index under the "Sorting Index" window.
SorterRun sort_under_window(const EditContext& edit, const std::vector<std::string>& keys) {
    const WaitWindow wait(edit.frame.screen, 3, 0, "Sorting Index");
    return run_sorter(edit.names.program_directory, edit.names.index.full_name, keys);
}

// What the error pop-up says when a sort did not take place; empty for a sort that did.
std::string sort_failure_text(const SorterRun& run, bool records_kept) {
    switch (run.outcome) {
    case SorterOutcome::NotStarted:
        return std::string("Unable to start RECSEQ") + kNotSorted;
    case SorterOutcome::Failed:
        return "RECSEQ failed (status " + std::to_string(run.status) + ")" + kNotSorted;
    case SorterOutcome::Killed:
        return "RECSEQ ended by signal " + std::to_string(run.status) + kNotSorted;
    case SorterOutcome::Sorted:
        break;
    }
    return records_kept ? std::string() : std::string("RECSEQ lost index records") + kNotSorted;
}

} // namespace

bool sort_index(const EditContext& edit, const std::vector<std::string>& keys) {
    kit::Screen& screen = edit.frame.screen;
    WorkbenchReporter reporter(edit.frame, &edit.catalog);
    const std::string& index = edit.names.index.full_name;
    // The index holds the entry total's records, as every command leaves it: only what the
    // sorter leaves is read.
    const IndexShape before =
        whole_index_shape(static_cast<std::uint64_t>(edit.catalog.entry_total));
    KeptIndex kept(index, edit.names.work.full_name);
    if (!kept.keep(reporter))
        return false;
    const SorterRun run = sort_under_window(edit, keys);
    const bool records_kept = index_shape(index) == before;
    const std::string failure = sort_failure_text(run, records_kept);
    if (failure.empty())
        return true;
    // A sort that did not take place leaves the index as it was, whatever the sorter did to it.
    if (run.outcome != SorterOutcome::NotStarted || !records_kept) {
        if (!kept.put_back(reporter) && !records_kept)
            fatal_error_exit(screen, "Unable to continue due to previous error.");
    }
    error_popup(screen, failure);
    return false;
}

} // namespace tarv::workbench
