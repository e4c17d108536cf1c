#pragma once
// Why the terminal back end would not take the terminal, and how to tell the user.

#include <string>

namespace tarv::kit {

struct TerminalRefusal {
    enum class Reason {
        NotATerminal,      // standard input or output is not a terminal
        NoTerminalType,    // TERM is not set
        UnknownType,       // no terminal description of the type TERM names
        NoDescriptions,    // the terminal descriptions themselves cannot be found
        CannotPlaceCursor, // the type cannot address the cursor (dumb, hard-copy)
        CannotStart,       // curses could not set the terminal up
    };
    Reason reason = Reason::NotATerminal;
    std::string term; // the terminal type TERM names

    // One sentence for the user, to follow the program's name.
    std::string text() const;
};

} // namespace tarv::kit
