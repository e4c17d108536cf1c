#pragma once
#include <string>
#include <string_view>

namespace tarv {

// What was being done to a file when it failed.
enum class FileVerb { Open, Read, Write };

// The verb's stem as the message uses it: "open", "read", "writ".
std::string_view verb_stem(FileVerb verb);

// The file-error message: "ERROR %sing %s", with ". Disk full?" after a failed write.
std::string file_error_message(std::string_view file_name, FileVerb verb);

// A catalog refused because it is no regular file (a FIFO, a device): "NAME is not a regular
// file".
std::string not_regular_file_message(std::string_view file_name);

} // namespace tarv
