#pragma once
// Runs a built program as a child process and collects what it printed and how it ended.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace tarv::test {

struct ProgramResult {
    int status = -1; // exit status, or -1 when it did not exit normally
    int signal = 0;  // the signal that ended it, if one did
    std::string out; // standard output and standard error
};

// The test's own environment with `env` on top: an entry replaces or adds a variable, an empty
// value removes it. As "NAME=value" texts.
inline std::vector<std::string> environment_with(const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos)
            vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [key, value] : env) {
        if (value.empty())
            vars.erase(key);
        else
            vars[key] = value;
    }
    std::vector<std::string> strings;
    for (const auto& [key, value] : vars)
        strings.push_back(key + "=" + value);
    return strings;
}

// Pointers to the texts, ended by a null pointer, for exec.
inline std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// A program started in directory `cwd` with `args`. `env` entries replace or add variables of
// the test's own environment; an empty value removes the variable. Standard output and
// standard error are collected, or standard output goes to the file `stdout_file` when one is
// named (for instance /dev/full). With a file-size limit, the program starts with that limit
// (RLIMIT_FSIZE, as `ulimit -f` sets it) and with SIGXFSZ at its default action, whatever the
// test program does with it. wait() collects the end.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
          const std::map<std::string, std::string>& env = {}, const std::string& stdout_file = {},
          std::optional<std::uint64_t> file_size_limit = std::nullopt) {
        std::vector<std::string> env_strings = environment_with(env);
        std::vector<char*> envp = pointers_to(env_strings);
        std::vector<std::string> argv_strings{program};
        argv_strings.insert(argv_strings.end(), args.begin(), args.end());
        std::vector<char*> argv = pointers_to(argv_strings);

        int fds[2];
        if (::pipe(fds) != 0)
            return;
        if (file_size_limit) {
            start_limited(program, argv, envp, cwd, fds, *file_size_limit);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdout_file.empty())
            posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, stdout_file.c_str(), O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_fd_ = fds[0];
    }
    // A program not waited for is ended.
    ~Child() {
        if (out_fd_ >= 0)
            ::close(out_fd_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    void kill(int signo) const {
        if (pid_ > 0)
            ::kill(pid_, signo);
    }

    // Reads the output to its end and waits for the program to end.
    ProgramResult wait() {
        ProgramResult result;
        char buf[4096];
        ssize_t n;
        while (out_fd_ >= 0 && (n = ::read(out_fd_, buf, sizeof buf)) > 0)
            result.out.append(buf, static_cast<std::size_t>(n));
        if (pid_ < 0)
            return result;
        int wstatus = 0;
        ::waitpid(pid_, &wstatus, 0);
        pid_ = -1;
        if (WIFEXITED(wstatus))
            result.status = WEXITSTATUS(wstatus);
        if (WIFSIGNALED(wstatus))
            result.signal = WTERMSIG(wstatus);
        return result;
    }

private:
    // Forks and sets the limit in the child before exec (posix_spawn cannot set one); only
    // async-signal-safe calls between fork and exec.
    void start_limited(const std::string& program, std::vector<char*>& argv,
                       std::vector<char*>& envp, const std::string& cwd, const int fds[2],
                       std::uint64_t limit) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const struct rlimit rl = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
            struct sigaction dfl {};
            dfl.sa_handler = SIG_DFL;
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0 || ::sigaction(SIGXFSZ, &dfl, nullptr) != 0 ||
                ::dup2(fds[1], 1) < 0 || ::dup2(fds[1], 2) < 0 || ::chdir(cwd.c_str()) != 0)
                ::_exit(127);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execve(program.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_fd_ = fds[0];
    }

    pid_t pid_ = -1;
    int out_fd_ = -1;
};

// Runs `program` to its end (see Child).
inline ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& cwd,
                                 const std::map<std::string, std::string>& env = {},
                                 const std::string& stdout_file = {}) {
    Child child(program, args, cwd, env, stdout_file);
    return child.wait();
}

// Runs `program` to its end under a file-size limit of `limit` bytes (see Child).
inline ProgramResult run_program_with_file_limit(const std::string& program,
                                                 const std::vector<std::string>& args,
                                                 const std::string& cwd,
                                                 const std::map<std::string, std::string>& env,
                                                 std::uint64_t limit) {
    Child child(program, args, cwd, env, {}, limit);
    return child.wait();
}

} // namespace tarv::test
