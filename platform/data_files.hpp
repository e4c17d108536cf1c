#pragma once
// Where the programs find the data files that ship with them (TARVSTD.TPL, TARVEN.HLP). The
// program directory the build leaves, and any copy of it, holds them beside the programs; an
// installed tree keeps the programs in PREFIX/bin/ and the data files in PREFIX/share/tarven/.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::platform {

// The data directory of an installed tree, relative to its program directory.
inline constexpr std::string_view kInstalledDataDirectory = "../share/tarven/";

// The directories that may hold the data files of a program in `program_dir`, in the order they
// are looked in: the program directory, then its ../share/tarven/. Each ends in '/'.
std::vector<std::string> data_directories(std::string_view program_dir);

// The path of the data file `file_name` (a bare name, matched case-insensitively) in the first
// data directory that holds it; nothing when none does.
std::optional<std::string> find_data_file(std::string_view program_dir, std::string_view file_name);

// find_data_file, or else the path beside the program: the name under which a missing data file
// is opened and reported.
std::string data_file_path(std::string_view program_dir, std::string_view file_name);

// A data file that a file of the user's own may stand in for: the current directory, then each
// directory of PATH, then the running program's data directories (search_path with those last).
std::optional<std::string> search_data_file(std::string_view file_name);

} // namespace tarv::platform
