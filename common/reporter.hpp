#pragma once
// How shared code tells the user about a failure. The workbench shows messages in windows; the
// console programs print them as lines.

#include <string_view>

#include "common/file_error.hpp"

namespace tarv {

class Reporter {
public:
    virtual ~Reporter() = default;
    // The file-error message for a file and what failed on it.
    virtual void file_error(std::string_view file_name, FileVerb verb) = 0;
    // A warning or notice (the workbench's error pop-up).
    virtual void notice(std::string_view message) = 0;
    // Another message about a file that could not be used, shown where the file-error
    // messages are (the workbench's red window); a notice unless told otherwise.
    virtual void file_message(std::string_view message) { notice(message); }
    // A template failed to load: the loaded catalog is given up.
    virtual void catalog_given_up() {}
};

} // namespace tarv
