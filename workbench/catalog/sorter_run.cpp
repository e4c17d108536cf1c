/*
 * Finds the sorter program, runs it detached on the resolved index path with record length 64 and
 * the key arguments, and maps how the child ended to a SorterRun. Afterwards the sorter's backup
 * of the index is removed whatever the outcome. After a failure or a signal, its temporary file is
 * removed too, named by sorter_temp_name from the index path and TEMP.
 */
#include "workbench/catalog/sorter_run.hpp"

#include "common/text.hpp"
#include "platform/child_process.hpp"
#include "platform/environment.hpp"
#include "platform/file_ops.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::workbench {

namespace {

constexpr const char* kSorterName = "recseq";
constexpr const char* kRecordLength = "64";

// The sorter beside the workbench when it is there, else its name for a PATH search.
std::string sorter_program(const std::string& program_directory) {
    if (!program_directory.empty()) {
        if (const auto found = platform::find_in_directory(program_directory, kSorterName))
            return program_directory + *found;
    }
    return kSorterName;
}

std::string backup_name(std::string index_name) {
    // The name's last character gives way to "BAK"; an empty name gives just "BAK".
    if (!index_name.empty())
        index_name.pop_back();
    return index_name + "BAK";
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

SorterRun outcome_of(const platform::ChildEnd& end) {
    switch (end.how) {
    case platform::ChildEnd::How::NotStarted:
        return {SorterOutcome::NotStarted, 0};
    case platform::ChildEnd::How::Signalled:
        return {SorterOutcome::Killed, end.code};
    case platform::ChildEnd::How::Exited:
        break;
    }
    // A normal exit with a nonzero code is Failed; a zero code gives the default, Sorted with
    // status 0.
    if (end.code != 0)
        return {SorterOutcome::Failed, end.code};
    return {};
}

} // namespace

std::string sorter_temp_name(const std::string& index_host_path,
                             const std::optional<std::string>& temp) {
    const std::string path = upper(index_host_path);
    const std::size_t last = path.find_last_of("\\/:");
    const std::size_t name_start = last == std::string::npos ? 0 : last + 1;
    // A dot counts only after the name starts, so "C:\WORK\CAT.IDX" gives base "C:\WORK\CAT",
    // while a dot in a directory or a leading dot keeps the whole path.
    const std::size_t dot = path.rfind('.');
    const std::string base =
        dot == std::string::npos || dot <= name_start ? path : path.substr(0, dot);
    if (!temp || temp->empty())
        return base + ".$$$";
    std::string directory = *temp;
    while (!directory.empty() && is_separator(directory.back()))
        directory.pop_back();
    // With TEMP "D:\TMP\", trailing separators go and the name becomes "D:\TMP/CAT.$$$".
    return directory + "/" + base.substr(name_start) + ".$$$";
}

SorterRun run_sorter(const std::string& program_directory, const std::string& index_name,
                     const std::vector<std::string>& keys) {
    const std::string index_path = platform::resolve_name(index_name);
    std::vector<std::string> argv = {sorter_program(program_directory), index_path, kRecordLength};
    argv.insert(argv.end(), keys.begin(), keys.end());
    const SorterRun run =
        outcome_of(platform::run_and_wait(argv, platform::ChildTerminal::Detached));
    platform::remove_file(backup_name(index_name));
    if (run.outcome == SorterOutcome::Failed || run.outcome == SorterOutcome::Killed)
        platform::remove_file(sorter_temp_name(index_path, platform::get_env("TEMP")));
    return run;
}

} // namespace tarv::workbench
