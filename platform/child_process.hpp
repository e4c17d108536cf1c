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
    SharedErrorsKept, // as Shared, but what the child writes to its standard error passes
                      // through this program on its way to the terminal, and its last line
                      // is kept (ChildEnd::last_error_line)
};

// How a child program ended.
struct ChildEnd {
    enum class How {
        NotStarted, // no such program, or it could not be started
        Exited,     // it ended by itself: `code` is its exit status
        Signalled,  // a signal ended it: `code` is the signal
    };
    How how = How::NotStarted;
    int code = 0;
    std::string last_error_line; // with ChildTerminal::SharedErrorsKept

    bool exited_with(int status) const { return how == How::Exited && code == status; }
};

// Runs a program (a path, or a name looked up along PATH) with its arguments (argv[0]
// included) and waits for it, as system() does: meanwhile SIGINT and SIGQUIT are ignored here,
// so Ctrl-C and Ctrl-\ reach only the child, which starts with the signals this program ignores
// at their default action and with no signal blocked.
ChildEnd run_and_wait(const std::vector<std::string>& argv, ChildTerminal terminal);

// The command interpreter: COMSPEC when set, else SHELL, else /bin/sh.
std::string command_interpreter();

// Runs a command line through /bin/sh -c and waits, as run_and_wait does.
ChildEnd run_command_line(const std::string& command, ChildTerminal terminal);

// The longest command line run_command_line can hand to the shell: the system's limit on one
// argument of a program, less its terminating NUL.
std::size_t max_command_line_length();

// The text as one word of a command line for the shell of run_command_line, whatever it holds:
// in single quotes, each quote of its own written as '\''. Blanks, $, `, quotes, ; and the like
// then reach the program as they are and cannot change what the command does.
std::string quote_for_shell(std::string_view text);

} // namespace tarv::platform
