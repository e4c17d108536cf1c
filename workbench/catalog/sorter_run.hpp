#pragma once
// Running the sorter on the index file.

#include <optional>
#include <string>
#include <vector>

namespace tarv::workbench {

enum class SorterOutcome {
    Sorted,     // the sorter ended with success
    NotStarted, // no sorter program was found or it could not be started
    Failed,     // it ended with a failure status
    Killed,     // a signal ended it
};

struct SorterRun {
    SorterOutcome outcome = SorterOutcome::Sorted;
    int status = 0; // the sorter's exit status when it failed, the signal when one ended it
};

// Runs RECSEQ (from the program directory, else along PATH) on the index with the record length
// 64 and the key arguments, its output kept off the screen, and waits for it. Its backup of the
// index (the index name ending in "BAK") is deleted afterwards, and so is its temporary file
// when it did not end with success (a sorter killed cannot remove it itself).
SorterRun run_sorter(const std::string& program_directory, const std::string& index_name,
                     const std::vector<std::string>& keys);

// The sorter's temporary file for the index, named as the sorter names it: the index's path
// with the extension ".$$$", in the directory `temp` (the TEMP environment value) when that is
// set and not empty.
std::string sorter_temp_name(const std::string& index_host_path,
                             const std::optional<std::string>& temp);

} // namespace tarv::workbench
