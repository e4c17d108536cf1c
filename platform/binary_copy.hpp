#pragma once
#include <string>

namespace tarv::platform {

enum class CopyResult { Ok, OpenSourceFailed, OpenDestinationFailed, ReadFailed, WriteFailed };

// Copies a file byte for byte to another (names are DOS-style). The copy takes the place of `to`
// only when it is whole (see replacement_file.hpp): a copy that fails leaves `to` as it was, or
// absent when it did not exist. A copy onto the file itself leaves it as it is.
CopyResult copy_file_whole(const std::string& from, const std::string& to);

// Copies a file byte for byte into `to` (created or emptied) as plain writes, without flushing it
// to the disk: for a scratch copy that lives only while the program runs. A copy that fails
// leaves `to` partly written.
CopyResult copy_file_scratch(const std::string& from, const std::string& to);

} // namespace tarv::platform
