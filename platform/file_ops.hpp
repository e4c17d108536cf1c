#pragma once
// Whole-file operations on DOS-style names (resolved against the disk first).
#include <string>

namespace tarv::platform {

bool file_exists(const std::string& name); // a regular file of that name exists
bool remove_file(const std::string& name); // true when it was removed
bool rename_file(const std::string& from, const std::string& to); // replaces `to`

} // namespace tarv::platform
