#pragma once
// Starting other programs and waiting for them.

#include <string>
#include <vector>

namespace tarv::platform {

enum class ChildTerminal {
    Shared,    // the child uses the terminal (a shell the user works in)
    Detached,  // standard input, output and error go to /dev/null, so nothing the child prints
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

} // namespace tarv::platform
