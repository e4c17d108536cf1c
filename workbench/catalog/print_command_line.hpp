#pragma once
// The command line of Print using, built from the print command the user gave.

#include <string>
#include <string_view>

namespace tarv::workbench {

// The print command with every "%s" replaced by the file's name, quoted for the shell so that
// whatever the name holds (blanks, '$', quotes) it reaches the command as one word. Every other
// character, a percent sign included, stays as typed.
std::string print_command_line(std::string_view command, std::string_view file_name);

} // namespace tarv::workbench
