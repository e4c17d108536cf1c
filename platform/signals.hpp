#pragma once
// Putting the terminal back when the program is ended by a signal.

#include <string_view>

namespace tarv::platform {

// Saves the current modes of the terminal on standard input (call it before a full-screen
// program changes them). False when standard input is not a terminal.
bool save_terminal_modes();

// From now on, SIGTERM, SIGHUP, SIGINT, SIGQUIT and the fatal signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) first write `reset` to the terminal and put the saved modes back, then take
// their default course. `reset` is copied (at most 512 bytes are kept).
void arm_terminal_guard(std::string_view reset);

// Stops doing that (the program has restored the terminal itself).
void disarm_terminal_guard();

// True when standard input and standard output are both terminals.
bool on_terminal();

} // namespace tarv::platform
