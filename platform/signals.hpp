#pragma once
// What happens when a signal ends the program: the scratch files being watched are removed and
// a full-screen program's terminal is put back, whichever of the two a program uses; then the
// signal takes its default course.

#include <string_view>

namespace tarv::platform {

// Saves the current modes of the terminal on standard input (call it before a full-screen
// program changes them). False when standard input is not a terminal.
bool save_terminal_modes();

// From now on, SIGTERM, SIGHUP, SIGINT, SIGQUIT and the fatal signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) first write `reset` to the terminal and put the saved modes back, then take
// their default course. `reset` is copied (at most 512 bytes are kept).
void arm_terminal_guard(std::string_view reset);

// Makes Ctrl-C (and Ctrl-\) on the terminal raise their signals again after a raw mode took
// them for keys, so they end the program as SIGTERM does.
void keep_interrupt_keys();

// Stops doing that (the program has restored the terminal itself).
void disarm_terminal_guard();

// Watches a scratch file (a host path, already resolved; the text must stay valid while it is
// watched): SIGTERM, SIGHUP, SIGINT, SIGQUIT and the fatal signals remove it before the program
// ends. The slot to give back, or -1 when too many files are watched.
int watch_scratch_file(const char* host_path);
// Stops watching (the file was removed, renamed or kept on purpose).
void unwatch_scratch_file(int slot);

// True when standard input and standard output are both terminals.
bool on_terminal();

} // namespace tarv::platform
