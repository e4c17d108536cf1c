/*
 * Builds the print command line by scanning the command left to right, putting the shell-quoted
 * file name in place of each "%s".
 */
#include "workbench/catalog/print_command_line.hpp"

#include "platform/child_process.hpp"

namespace tarv::workbench {

std::string print_command_line(std::string_view command, std::string_view file_name) {
    const std::string quoted = platform::quote_for_shell(file_name);
    std::string line;
    for (std::size_t at = 0; at < command.size();) {
        // At the last character substr gives a single byte, so a trailing '%' is copied as it is.
        if (command.substr(at, 2) == "%s") {
            line += quoted;
            at += 2;
        } else {
            line.push_back(command[at++]);
        }
    }
    return line;
}

} // namespace tarv::workbench
