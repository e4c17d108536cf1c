#pragma once
// The names of the files a sort works with.

#include <optional>
#include <string>
#include <string_view>

namespace tarv::recseq {

// Where the temporary file goes: the TEMP directory without its trailing separators.
struct TempDirectory {
    bool set = false;     // TEMP is set and not empty
    std::string path;     // without trailing separators ("" for the root)
    char separator = '/'; // the separator TEMP itself uses, to join a name to it
};

TempDirectory temp_directory(const std::optional<std::string>& temp_value);

struct FileNames {
    std::string input;  // upper-cased
    std::string backup; // beside the input, extension .BAK
    std::string temp;   // extension .$$$, in the TEMP directory when set
};

// The input path upper-cased; its extension (a dot in the file name, not at its start, and not
// in a directory name) replaced by .BAK and .$$$.
FileNames build_file_names(std::string_view input_path, const TempDirectory& temp);

} // namespace tarv::recseq
