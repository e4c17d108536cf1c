#include "platform/signals.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace tarv::platform {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];

struct termios saved_modes;
bool modes_saved = false;
char reset_bytes[512];
std::size_t reset_length = 0;
volatile sig_atomic_t armed = 0;
struct sigaction previous[kSignalCount];

// Only async-signal-safe calls here.
extern "C" void restore_and_die(int sig) {
    if (armed) {
        armed = 0;
        std::size_t done = 0;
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
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
}

} // namespace

bool save_terminal_modes() {
    modes_saved = ::tcgetattr(STDIN_FILENO, &saved_modes) == 0;
    return modes_saved;
}

void arm_terminal_guard(std::string_view reset) {
    reset_length = reset.size() < sizeof reset_bytes ? reset.size() : sizeof reset_bytes;
    std::memcpy(reset_bytes, reset.data(), reset_length);
    if (armed)
        return;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = restore_and_die;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &previous[i]);
    armed = 1;
}

void disarm_terminal_guard() {
    if (!armed)
        return;
    armed = 0;
    for (std::size_t i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &previous[i], nullptr);
}

bool on_terminal() {
    return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

} // namespace tarv::platform
