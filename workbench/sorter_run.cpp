/*
 * Builds the sorter's command line from the program, the resolved index name, the record length
 * and the keys. It then runs the sorter detached, waits for it, removes its backup and maps the
 * exit status to an outcome.
 */
#include "workbench/sorter_run.hpp"

#include "platform/child_process.hpp"
#include "platform/file_ops.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::workbench {

namespace {

constexpr const char* kSorterName = "recseq";
constexpr const char* kRecordLength = "64";

// The sorter beside the workbench when it is there, else its name for a PATH search.
std::string sorter_program(const std::string& program_directory) {
    if (!program_directory.empty()) {
        // The name found is appended to the directory as it stands, with no separator added.
        if (const auto found = platform::find_in_directory(program_directory, kSorterName))
            return program_directory + *found;
    }
    return kSorterName;
}

// The last character is dropped before "BAK" is added: "LIB.NDX" gives "LIB.NDBAK".
std::string backup_name(std::string index_name) {
    if (!index_name.empty())
        index_name.pop_back();
    return index_name + "BAK";
}

} // namespace

SorterRun run_sorter(const std::string& program_directory, const std::string& index_name,
                     const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {sorter_program(program_directory),
                                     platform::resolve_name(index_name), kRecordLength};
    argv.insert(argv.end(), keys.begin(), keys.end());
    const int status = platform::run_and_wait(argv, platform::ChildTerminal::Detached);
    // The backup is removed whatever the status, before the status is checked.
    platform::remove_file(backup_name(index_name));
    // Negative statuses are taken as a sorter that never ran.
    if (status < 0)
        return {SorterOutcome::NotStarted, status};
    if (status != 0)
        return {SorterOutcome::Failed, status};
    return {};
}

} // namespace tarv::workbench
