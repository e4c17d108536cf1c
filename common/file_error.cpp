/*
 * Builds the file-error message texts: a verb's stem plus "ing" forms the action word, so Write's
 * stem "writ" gives "writing".
 */
#include "common/file_error.hpp"

namespace tarv {

std::string_view verb_stem(FileVerb verb) {
    constexpr std::string_view kStems[] = {"open", "read", "writ"};
    // The stems stand in FileVerb's order (Open, Read, Write), because the enum's value is the
    // index.
    return kStems[static_cast<int>(verb)];
}

std::string file_error_message(std::string_view file_name, FileVerb verb) {
    std::string message = "ERROR ";
    message.append(verb_stem(verb));
    message.append("ing ");
    message.append(file_name);
    if (verb == FileVerb::Write)
        message.append(". Disk full?");
    return message;
}

std::string not_regular_file_message(std::string_view file_name) {
    std::string message(file_name);
    message.append(" is not a regular file");
    return message;
}

} // namespace tarv
