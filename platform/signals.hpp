#pragma once
// Signals. What happens when a signal ends the program: the scratch files being watched are
// removed and a full-screen program's terminal is put back, whichever of the two a program uses;
// then the signal takes its default course. Which keys of the terminal raise signals. And the
// signals a program ignores: SIGXFSZ always, SIGINT and SIGQUIT while a child program runs.

#include <signal.h>

#include <string_view>

namespace tarv::platform {

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG, as a write to a full disk
// fails, so the program reports it and cleans up; SIGXFSZ would end the program on the spot,
// leaving a full-screen program's terminal raw and its scratch files behind. Every program calls
// it first thing. A child program starts with SIGXFSZ at its default action again.
void ignore_file_size_signal();

// While one lives, SIGINT and SIGQUIT are ignored, as system() ignores them while its command
// runs: Ctrl-C and Ctrl-\ on the terminal then reach only the child program. A child started
// meanwhile gets their default action back (unless the program itself was started with them
// ignored). One at a time.
class InterruptsIgnored {
public:
    InterruptsIgnored();
    ~InterruptsIgnored();
    InterruptsIgnored(const InterruptsIgnored&) = delete;
    InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

private:
    struct sigaction old_interrupt_ {};
    struct sigaction old_quit_ {};
};

// The signals that this program ignores of its own accord (not those it was started with
// ignored): an ignored signal is inherited across exec, so a child program is started with these
// at their default action.
sigset_t signals_ignored_here();

// Saves the current modes of the terminal on standard input (call it before a full-screen
// program changes them). False when standard input is not a terminal.
bool save_terminal_modes();

// From now on, SIGTERM, SIGHUP, SIGINT, SIGQUIT and the fatal signals (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT) first write `reset` to the terminal and put the saved modes back, then take
// their default course. `reset` is copied (at most 512 bytes are kept).
void arm_terminal_guard(std::string_view reset);

// What Ctrl-C on the terminal is to a full-screen program.
enum class InterruptKey {
    Signal, // SIGINT, which ends the program as SIGTERM does
    Key,    // a key the program reads (character 3); no signal
};

// Makes Ctrl-\ and Ctrl-Z on the terminal raise their signals again after a raw mode took them
// for keys, and Ctrl-C as `ctrl_c` says.
void keep_interrupt_keys(InterruptKey ctrl_c);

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
