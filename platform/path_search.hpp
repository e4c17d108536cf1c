#pragma once
// Finding files and the program's own directory.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::platform {

// The directory of the running executable, with a trailing '/'.
std::string program_directory();

// The process's working directory (no trailing '/'); nothing when it cannot be told.
std::optional<std::string> current_directory();

// Looks for a file by name in the current directory, then in each directory of PATH (split at
// ':', in order), then in the program directory. Names are matched case-insensitively. Returns
// the path found: the directory (absolute for the current directory, as written in PATH
// otherwise) with '/' and the file's name.
std::optional<std::string> search_path(std::string_view file_name);

// search_path with `last_dirs` (in order) in place of the program directory.
std::optional<std::string> search_path(std::string_view file_name,
                                       const std::vector<std::string>& last_dirs);

// The path of the regular file `file_name` (matched case-insensitively) in directory `dir`: the
// directory with '/' and the file's name as it stands on disk. Nothing when there is none.
std::optional<std::string> find_file_in(const std::string& dir, std::string_view file_name);

} // namespace tarv::platform
