#pragma once
// Starting other programs and waiting for them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::platform {

enum class ChildTerminal {
    Shared,   // the child uses the terminal (a shell the user works in)
    Detached, // standard input, output and error go to /dev/null, so nothing the child prints
              // scribbles over a full-screen program
};

// Runs a program (a path, or a name looked up along PATH) with its arguments (argv[0]
// included) and waits for it. Its exit status; -1 when it could not be started or did not end
// normally.
int run_and_wait(const std::vector<std::string>& argv, ChildTerminal terminal);

// The command interpreter: COMSPEC when set, else SHELL, else /bin/sh.
std::string command_interpreter();

// Runs a command line through /bin/sh -c and waits; its exit status or -1.
int run_command_line(const std::string& command, ChildTerminal terminal);

// The longest command line run_command_line can hand to the shell: the system's limit on one
// argument of a program, less its terminating NUL.
std::size_t max_command_line_length();

// The text as one word of a command line for the shell of run_command_line, whatever it holds:
// in single quotes, each quote of its own written as '\''. Blanks, $, `, quotes, ; and the like
// then reach the program as they are and cannot change what the command does.
std::string quote_for_shell(std::string_view text);

} // namespace tarv::platform
