#pragma once
// Finding files and the program's own directory.

#include <optional>
#include <string>
#include <string_view>

namespace tarv::platform {

// The directory of the running executable, with a trailing '/'.
std::string program_directory();

// Looks for a file by name in the current directory, then in each directory of PATH (split at
// ':', in order), then in the program directory. Names are matched case-insensitively. Returns
// the path found: the directory (absolute for the current directory, as written in PATH
// otherwise) with '/' and the file's name.
std::optional<std::string> search_path(std::string_view file_name);

} // namespace tarv::platform
