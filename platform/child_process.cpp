#include "platform/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>

#include "platform/descriptor.hpp"
#include "platform/environment.hpp"
#include "platform/fd_io.hpp"
#include "platform/signals.hpp"

extern char** environ;

namespace tarv::platform {

namespace {

constexpr std::size_t kErrorTailBytes = 4096;

// File actions for the child's standard streams: /dev/null for a detached child, the write end
// of a pipe as standard error for one whose errors are kept; owned and destroyed here.
class StreamActions {
public:
    StreamActions(ChildTerminal terminal, int error_pipe)
        : used_(terminal != ChildTerminal::Shared) {
        if (!used_)
            return;
        posix_spawn_file_actions_init(&actions_);
        if (terminal == ChildTerminal::SharedErrorsKept) {
            posix_spawn_file_actions_adddup2(&actions_, error_pipe, 2);
            return;
        }
        for (int fd = 0; fd < 3; ++fd)
            posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null",
                                             fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    ~StreamActions() {
        if (used_)
            posix_spawn_file_actions_destroy(&actions_);
    }
    StreamActions(const StreamActions&) = delete;
    StreamActions& operator=(const StreamActions&) = delete;
    const posix_spawn_file_actions_t* get() const { return used_ ? &actions_ : nullptr; }

private:
    bool used_;
    posix_spawn_file_actions_t actions_{};
};

// Spawn attributes that give the child the default action of the signals ignored here and an
// empty signal mask; owned and destroyed here.
class SignalAttributes {
public:
    SignalAttributes() {
        posix_spawnattr_init(&attributes_);
        const sigset_t reset = signals_ignored_here();
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes_, &reset);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SignalAttributes() { posix_spawnattr_destroy(&attributes_); }
    SignalAttributes(const SignalAttributes&) = delete;
    SignalAttributes& operator=(const SignalAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_{};
};

// The child's standard error on its way to ours: passed on as it comes, its last bytes kept.
class ErrorTee {
public:
    ErrorTee() : ErrorTee(open_pipe()) {}
    bool ready() const { return read_.valid() && write_.valid(); }
    int write_end() const { return write_.get(); }
    // The parent's copy of the write end goes once the child has its own.
    void child_started() { ::close(write_.release()); }

    // Passes on what arrives until the child's end closes it, or the child has ended and
    // nothing more is waiting (a program it left running may hold the pipe open).
    void pass_on(pid_t child, int& status, bool& reaped) {
        char buffer[4096];
        for (;;) {
            pollfd watch{read_.get(), POLLIN, 0};
            const int ready = ::poll(&watch, 1, reaped ? 0 : 100);
            if (ready < 0 && errno != EINTR)
                return;
            if (ready > 0) {
                const ssize_t n = ::read(read_.get(), buffer, sizeof buffer);
                if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN))
                    return;
                if (n > 0) {
                    keep(std::string_view(buffer, static_cast<std::size_t>(n)));
                    (void)write_all(2, buffer, static_cast<std::size_t>(n));
                }
                continue;
            }
            if (reaped)
                return;
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            reaped = done == child;
        }
    }

    // The last line that has text: line ends and trailing blanks dropped.
    std::string last_line() const {
        std::string_view text = tail_;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
            text.remove_suffix(1);
        const std::size_t start = text.find_last_of("\r\n");
        if (start != std::string_view::npos)
            text.remove_prefix(start + 1);
        return std::string(text);
    }

private:
    explicit ErrorTee(std::array<int, 2> ends) : read_(ends[0]), write_(ends[1]) {}
    static std::array<int, 2> open_pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {-1, -1};
        return {ends[0], ends[1]};
    }

    void keep(std::string_view bytes) {
        tail_.append(bytes);
        if (tail_.size() > 2 * kErrorTailBytes)
            tail_.erase(0, tail_.size() - kErrorTailBytes);
    }

    Descriptor read_;
    Descriptor write_;
    std::string tail_;
};

ChildEnd how_it_ended(int status) {
    if (WIFEXITED(status))
        return {ChildEnd::How::Exited, WEXITSTATUS(status), {}};
    if (WIFSIGNALED(status))
        return {ChildEnd::How::Signalled, WTERMSIG(status), {}};
    return {};
}

} // namespace

ChildEnd run_and_wait(const std::vector<std::string>& argv, ChildTerminal terminal) {
    if (argv.empty() || argv.front().empty())
        return {};
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ErrorTee errors;
    if (terminal == ChildTerminal::SharedErrorsKept && !errors.ready())
        terminal = ChildTerminal::Shared; // no pipe to be had: the errors go straight out
    const StreamActions actions(terminal, errors.write_end());
    const InterruptsIgnored while_it_runs;
    const SignalAttributes attributes;
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args.front(), actions.get(), attributes.get(), args.data(), environ) !=
        0)
        return {};
    int status = 0;
    bool reaped = false;
    if (terminal == ChildTerminal::SharedErrorsKept) {
        errors.child_started();
        errors.pass_on(pid, status, reaped);
    }
    while (!reaped && ::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return {};
    }
    ChildEnd end = how_it_ended(status);
    if (terminal == ChildTerminal::SharedErrorsKept)
        end.last_error_line = errors.last_line();
    return end;
}

std::string command_interpreter() {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        if (auto value = get_env(name); value && !value->empty())
            return *value;
    }
    return "/bin/sh";
}

ChildEnd run_command_line(const std::string& command, ChildTerminal terminal) {
    return run_and_wait({"/bin/sh", "-c", command}, terminal);
}

std::size_t max_command_line_length() {
    // Linux takes at most 32 pages for one argument (MAX_ARG_STRLEN), the NUL included.
    const long page = ::sysconf(_SC_PAGESIZE);
    return static_cast<std::size_t>(page > 0 ? page : 4096) * 32 - 1;
}

std::string quote_for_shell(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

} // namespace tarv::platform
