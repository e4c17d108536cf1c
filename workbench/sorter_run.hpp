#pragma once
// Running the sorter on the index file.

#include <string>
#include <vector>

namespace tarv::workbench {

enum class SorterOutcome {
    Sorted,     // the sorter ended with success
    NotStarted, // no sorter program was found or it could not be started
    Failed,     // it ended with a failure: the index holds what it had before
};

struct SorterRun {
    SorterOutcome outcome = SorterOutcome::Sorted;
    int status = 0; // the sorter's exit status when it failed
};

// Runs RECSEQ (from the program directory, else along PATH) on the index with the record length
// 64 and the key arguments, its output kept off the screen, and waits for it. Its backup of the
// index (the index name ending in "BAK") is deleted afterwards.
SorterRun run_sorter(const std::string& program_directory, const std::string& index_name,
                     const std::vector<std::string>& keys);

} // namespace tarv::workbench
