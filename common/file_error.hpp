#pragma once
#include <string>
#include <string_view>

namespace tarv {

// The file-error message: "ERROR %sing %s", or "ERROR %sing %s. Disk full?" for the verb
// "writ". Verbs in use: "open", "read", "writ".
std::string file_error_message(std::string_view file_name, std::string_view verb);

} // namespace tarv
