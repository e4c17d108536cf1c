#include "common/file_error.hpp"

namespace tarv {

std::string file_error_message(std::string_view file_name, std::string_view verb)
{
    std::string message = "ERROR ";
    message.append(verb);
    message.append("ing ");
    message.append(file_name);
    if (verb == "writ")
        message.append(". Disk full?");
    return message;
}

} // namespace tarv
