#include "platform/child_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/environment.hpp"
#include "platform/signals.hpp"

extern char** environ;

namespace tarv::platform {

namespace {

// File actions that point the standard streams at /dev/null; owned and destroyed here.
class DetachActions {
public:
    explicit DetachActions(bool detach) : used_(detach) {
        if (!used_)
            return;
        posix_spawn_file_actions_init(&actions_);
        for (int fd = 0; fd < 3; ++fd)
            posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null",
                                             fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    ~DetachActions() {
        if (used_)
            posix_spawn_file_actions_destroy(&actions_);
    }
    DetachActions(const DetachActions&) = delete;
    DetachActions& operator=(const DetachActions&) = delete;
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

} // namespace

ChildEnd run_and_wait(const std::vector<std::string>& argv, ChildTerminal terminal) {
    if (argv.empty() || argv.front().empty())
        return {};
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const DetachActions actions(terminal == ChildTerminal::Detached);
    const InterruptsIgnored while_it_runs;
    const SignalAttributes attributes;
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args.front(), actions.get(), attributes.get(), args.data(), environ) !=
        0)
        return {};
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return {};
    }
    if (WIFEXITED(status))
        return {ChildEnd::How::Exited, WEXITSTATUS(status)};
    if (WIFSIGNALED(status))
        return {ChildEnd::How::Signalled, WTERMSIG(status)};
    return {};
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
