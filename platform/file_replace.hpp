#pragma once
// Putting a finished file in place of another in one step, so that the other holds its old
// contents or the complete new ones at every moment, a crash or a full disk included.

#include <string>

namespace tarv::platform {

// Flushes `from` to the disk, gives it the permission bits of `to` when `to` exists, renames it
// over `to` and flushes the directory. Both are DOS-style names of the same directory. False
// when that cannot be done; `to` is then unchanged and `from` is still there.
bool replace_file(const std::string& from, const std::string& to);

} // namespace tarv::platform
