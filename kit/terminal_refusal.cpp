/*
 * Turns a refusal's reason into the one sentence shown after the program's name, quoting the TERM
 * value for the reasons that concern the terminal type.
 */
#include "kit/terminal_refusal.hpp"

namespace tarv::kit {

std::string TerminalRefusal::text() const {
    switch (reason) {
    case Reason::NotATerminal:
        return "needs a terminal; run it with its input and output on a terminal, not redirected.";
    case Reason::NoTerminalType:
        return "the terminal type is unknown because TERM is not set; set TERM to a type such "
               "as xterm.";
    case Reason::UnknownType:
        return "the terminal type '" + term +
               "' is unknown; set TERM to a known type such as "
               "xterm.";
    case Reason::NoDescriptions:
        return "the terminal descriptions (terminfo) cannot be found, so the terminal type '" +
               term + "' cannot be looked up.";
    case Reason::CannotPlaceCursor:
        return "this terminal (" + term +
               ") cannot place the cursor; run it in a full terminal "
               "such as xterm.";
    // CannotStart breaks out, as would any value matching no case, and gets the general sentence
    // after the switch; every other case returns inside it.
    case Reason::CannotStart:
        break;
    }
    return "the terminal (" + term + ") could not be set up.";
}

} // namespace tarv::kit
