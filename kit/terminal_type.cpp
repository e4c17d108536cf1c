#include "kit/terminal_type.hpp"

#include <cstdio>

#define NCURSES_NOMACROS
#include <curses.h>
// Kept out of the back end's file: this header names every capability as a macro.
#include <term.h>

namespace tarv::kit {

std::optional<TerminalRefusal::Reason> terminal_type_problem(const std::string& term) {
    using Reason = TerminalRefusal::Reason;
    int found = 0;
    if (setupterm(term.c_str(), fileno(stdout), &found) != OK) {
        if (found == 1)
            return Reason::CannotPlaceCursor; // a hard-copy terminal
        return found == 0 ? Reason::UnknownType : Reason::NoDescriptions;
    }
    const char* cup = tigetstr("cup");
    const bool addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    if (!addressable)
        return Reason::CannotPlaceCursor;
    return std::nullopt;
}

} // namespace tarv::kit
