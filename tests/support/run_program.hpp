#pragma once
// Runs a built program as a child process and collects what it printed and how it ended.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace tarv::test {

struct ProgramResult {
    int status = -1; // exit status, or -1 when it did not exit normally
    int signal = 0;  // the signal that ended it, if one did
    std::string out; // standard output and standard error
};

// A program started in directory `cwd` with `args`. `env` entries replace or add variables of
// the test's own environment; an empty value removes the variable. Standard output and
// standard error are collected, or standard output goes to the file `stdout_file` when one is
// named (for instance /dev/full). wait() collects the end.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
          const std::map<std::string, std::string>& env = {}, const std::string& stdout_file = {}) {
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
        std::vector<std::string> env_strings;
        for (const auto& [key, value] : vars)
            env_strings.push_back(key + "=" + value);
        std::vector<char*> envp;
        for (auto& s : env_strings)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> argv_strings{program};
        argv_strings.insert(argv_strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : argv_strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);

        int fds[2];
        if (::pipe(fds) != 0)
            return;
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

} // namespace tarv::test
