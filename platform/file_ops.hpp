#pragma once
// Whole-file operations on DOS-style names (resolved against the disk first).
#include <cstdint>
#include <optional>
#include <string>

namespace tarv::platform {

bool file_exists(const std::string& name); // a regular file of that name exists
// A file of that name exists and is neither a regular file nor a directory: a FIFO, a device or
// a socket, which an open for reading may block on or which may never end.
bool is_special_file(const std::string& name);
bool remove_file(const std::string& name); // true when it was removed
// The size of a regular file of that name; nothing when there is none.
std::optional<std::uint64_t> file_size(const std::string& name);
// Cuts a file back to its first `size` bytes; false when it cannot be done.
bool truncate_file(const std::string& name, std::uint64_t size);

} // namespace tarv::platform
