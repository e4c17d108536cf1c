#pragma once
// Whether a terminal type can carry a full-screen program, looked up in the terminal
// descriptions before curses takes the terminal.

#include "kit/terminal_refusal.hpp"

#include <optional>
#include <string>

namespace tarv::kit {

// Nothing when the type is known and can place the cursor; else why not (a dumb or hard-copy
// terminal would show a blank screen).
std::optional<TerminalRefusal::Reason> terminal_type_problem(const std::string& term);

} // namespace tarv::kit
