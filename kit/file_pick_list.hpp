#pragma once
// The file pick list: the files of a directory that match a mask ("C:\CAT\*.*"), with the
// directories listed first so the user can walk into them (".." goes up).

#include "kit/pick_list.hpp"

#include <string>

namespace tarv::kit {

enum class FilePickStatus {
    Picked, // full_name: the directory part as given (and walked) followed by the file's name
    Escape,
    Failed, // the directory could not be read (the caller reports "Invalid path.")
};

struct FilePickResult {
    FilePickStatus status = FilePickStatus::Escape;
    std::string full_name;
};

FilePickResult file_pick_list(Screen& screen, const std::string& mask,
                              const PickListLayout& layout);

// The directory part after entering `entry` (a directory's name, or "..") from `prefix`: a
// separator is added as the last one already in the prefix, or '/' when it has none; ".."
// drops the prefix's last directory when it has one.
std::string enter_directory(const std::string& prefix, const std::string& entry);

} // namespace tarv::kit
