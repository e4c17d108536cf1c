/*
 * Lists the two places a program's data files may sit and looks a bare name up in them in order,
 * falling back to the path beside the program when neither holds it.
 */
#include "platform/data_files.hpp"

#include <utility>

#include "platform/path_search.hpp"

namespace tarv::platform {

std::vector<std::string> data_directories(std::string_view program_dir) {
    std::string beside(program_dir);
    if (beside.empty() || beside.back() != '/')
        beside += '/';
    // For "/usr/bin" this gives "/usr/bin/" and "/usr/bin/../share/tarven/".
    std::string installed = beside + std::string(kInstalledDataDirectory);
    return {std::move(beside), std::move(installed)};
}

std::optional<std::string> find_data_file(std::string_view program_dir,
                                          std::string_view file_name) {
    for (const std::string& dir : data_directories(program_dir)) {
        if (auto found = find_file_in(dir, file_name))
            return found;
    }
    return std::nullopt;
}

std::string data_file_path(std::string_view program_dir, std::string_view file_name) {
    if (auto found = find_data_file(program_dir, file_name))
        return *found;
    // Nothing found: the first directory, the program's own, joined to the bare name.
    return data_directories(program_dir).front() + std::string(file_name);
}

std::optional<std::string> search_data_file(std::string_view file_name) {
    return search_path(file_name, data_directories(program_directory()));
}

} // namespace tarv::platform
