#pragma once
#include <string>

namespace tarv::platform {

enum class CopyResult { Ok, OpenSourceFailed, OpenDestinationFailed, ReadFailed, WriteFailed };

// Copies a file byte for byte over another (created or truncated). Names are DOS-style.
CopyResult copy_file(const std::string& from, const std::string& to);
// The same, but the copy takes the place of `to` only when it is whole (see replacement_file.hpp):
// a copy that fails leaves `to` as it was, or absent when it did not exist.
CopyResult copy_file_whole(const std::string& from, const std::string& to);

} // namespace tarv::platform
