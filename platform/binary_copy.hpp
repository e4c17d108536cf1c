#pragma once
#include <string>

namespace tarv::platform {

enum class CopyResult { Ok, OpenSourceFailed, OpenDestinationFailed, ReadFailed, WriteFailed };

// Copies a file byte for byte over another (created or truncated). Names are DOS-style.
CopyResult copy_file(const std::string& from, const std::string& to);

} // namespace tarv::platform
