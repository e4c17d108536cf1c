/*
 * One process-wide handler, installed once and lazily by arm_terminal_guard or watch_scratch_file,
 * unlinks each watched scratch path and, while the guard is armed, writes the stored reset bytes
 * and restores the saved terminal modes, then re-raises the signal at its default action. The
 * other functions set the terminal's signal keys, ignore SIGXFSZ or SIGINT and SIGQUIT, and record
 * which ignores this program added, so signals_ignored_here can hand them back to a child.
 */
#include "platform/signals.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace tarv::platform {
namespace {

// The handler's sa_mask holds all of these, so a second one cannot interrupt the cleanup halfway.
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                            SIGBUS,  SIGFPE, SIGILL, SIGABRT};

struct termios saved_modes;
bool modes_saved = false;
// Copied in advance so the handler needs no allocation, only a write from this buffer.
char reset_bytes[512];
std::size_t reset_length = 0;
volatile sig_atomic_t armed = 0;

// Signals set to be ignored here, which a child program gets back at their default action.
bool file_size_ignored_here = false;
bool interrupts_ignored_here = false;
bool interrupt_ignored_before = false;
bool quit_ignored_before = false;

constexpr int kScratchSlots = 16;
// Borrowed pointers; the handler's exchange takes each path once, so it is unlinked at most once.
std::atomic<const char*> scratch_files[kScratchSlots];

// Only async-signal-safe calls here.
extern "C" void clean_up_and_die(int sig) {
    for (auto& slot : scratch_files) {
        if (const char* path = slot.exchange(nullptr))
            ::unlink(path);
    }
    if (armed) {
        armed = 0;
        std::size_t done = 0;
        // write may return fewer bytes than asked, so it loops; an error or zero ends the attempt.
        while (done < reset_length) {
            const ssize_t n = ::write(STDOUT_FILENO, reset_bytes + done, reset_length - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        if (modes_saved)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_modes);
    }
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    // With SIG_DFL back, the raised signal stays blocked until the handler returns, then takes its
    // default action, such as ending the process.
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

// The one handler, installed once for every signal it covers (a signal that was being ignored
// stays ignored).
void install_handler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = clean_up_and_die;
        sigemptyset(&action.sa_mask);
        for (const int sig : kSignals)
            sigaddset(&action.sa_mask, sig);
        for (const int sig : kSignals) {
            struct sigaction old {};
            // A signal inherited as ignored keeps being ignored, for example SIGHUP under nohup.
            if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
                continue;
            ::sigaction(sig, &action, nullptr);
        }
    });
}

} // namespace

bool save_terminal_modes() {
    modes_saved = ::tcgetattr(STDIN_FILENO, &saved_modes) == 0;
    return modes_saved;
}

void arm_terminal_guard(std::string_view reset) {
    install_handler();
    // Cleared during the copy so a signal arriving meanwhile never writes a half-copied sequence.
    armed = 0;
    // A 600-byte reset keeps only its first 512 bytes.
    reset_length = reset.size() < sizeof reset_bytes ? reset.size() : sizeof reset_bytes;
    if (reset_length > 0)
        std::memcpy(reset_bytes, reset.data(), reset_length);
    armed = 1;
}

void disarm_terminal_guard() {
    armed = 0;
}

void keep_interrupt_keys(InterruptKey ctrl_c) {
    struct termios modes;
    if (::tcgetattr(STDIN_FILENO, &modes) != 0)
        return;
    modes.c_lflag |= ISIG;
    if (ctrl_c == InterruptKey::Key)
        modes.c_cc[VINTR] = _POSIX_VDISABLE;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void ignore_file_size_signal() {
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old {};
    if (::sigaction(SIGXFSZ, &ignore, &old) == 0)
        file_size_ignored_here = file_size_ignored_here || old.sa_handler != SIG_IGN;
}

InterruptsIgnored::InterruptsIgnored() {
    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_interrupt_);
    ::sigaction(SIGQUIT, &ignore, &old_quit_);
    // Lets signals_ignored_here leave out a signal that was already ignored before.
    interrupt_ignored_before = old_interrupt_.sa_handler == SIG_IGN;
    quit_ignored_before = old_quit_.sa_handler == SIG_IGN;
    interrupts_ignored_here = true;
}

InterruptsIgnored::~InterruptsIgnored() {
    interrupts_ignored_here = false;
    ::sigaction(SIGINT, &old_interrupt_, nullptr);
    ::sigaction(SIGQUIT, &old_quit_, nullptr);
}

sigset_t signals_ignored_here() {
    sigset_t set;
    sigemptyset(&set);
    if (file_size_ignored_here)
        sigaddset(&set, SIGXFSZ);
    // Started with SIGINT ignored, a child gets only SIGQUIT in the set.
    if (interrupts_ignored_here && !interrupt_ignored_before)
        sigaddset(&set, SIGINT);
    if (interrupts_ignored_here && !quit_ignored_before)
        sigaddset(&set, SIGQUIT);
    return set;
}

int watch_scratch_file(const char* host_path) {
    install_handler();
    for (int i = 0; i < kScratchSlots; ++i) {
        const char* expected = nullptr;
        // Takes the first empty slot; with all 16 taken the file goes unwatched and -1 returns.
        if (scratch_files[i].compare_exchange_strong(expected, host_path))
            return i;
    }
    return -1;
}

void unwatch_scratch_file(int slot) {
    // Ignores -1 from a failed watch and any other out-of-range slot.
    if (slot >= 0 && slot < kScratchSlots)
        scratch_files[slot].store(nullptr);
}

bool on_terminal() {
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

} // namespace tarv::platform
