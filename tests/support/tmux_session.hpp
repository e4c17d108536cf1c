/*
 * Runs a program inside a private tmux server, so a test can send keys to it and read its screen
 * as a user would see it. Each TmuxSession names its own server socket from the process id and a
 * counter, so sessions in one test run do not meet. Every call goes through command(), which adds
 * that socket and an empty configuration file. start() must come before keys, type, screen or
 * wait_for, and the destructor kills the server.
 */
#pragma once
// Drives a program in a real terminal: a private tmux server with one 80 x 25 window.

#include "support/run_program.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace tarv::test {

// A program found along PATH.
inline std::optional<std::string> find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry stands for the current directory, as the shell treats it.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

inline std::optional<std::string> find_tmux() {
    return find_program("tmux");
}

class TmuxSession {
public:
    TmuxSession(std::string tmux, std::string cwd)
        : tmux_(std::move(tmux)), cwd_(std::move(cwd)),
          socket_("tarv-test-" + std::to_string(::getpid()) + "-" + std::to_string(next_number())) {
    }
    // Runs even when start() failed or was never called; the result of kill-server is ignored.
    ~TmuxSession() { command({"kill-server"}); }

    // Starts `shell_command` through sh in a new 80 x 25 session with LANG set as given.
    bool start(const std::string& shell_command, const std::string& lang,
               const std::string& term = "tmux-256color") {
        const auto r =
            command({"new-session", "-d", "-s", "s", "-x", "80", "-y", "25", "-e", "LANG=" + lang,
                     "-e", "LC_ALL=" + lang, "-e", "TERM=" + term, "-c", cwd_, shell_command});
        // Set after new-session, when the server exists. With escape-time 0, tmux passes a lone
        // Escape key on at once instead of waiting to see whether a key sequence follows.
        command({"set-option", "-s", "escape-time", "0"});
        if (r.status != 0)
            error_ = r.out;
        return r.status == 0;
    }
    void keys(const std::vector<std::string>& names) {
        std::vector<std::string> args{"send-keys", "-t", "s"};
        args.insert(args.end(), names.begin(), names.end());
        command(args);
    }
    // -l sends the text literally, so words such as Enter are typed as letters rather than read as
    // key names.
    void type(const std::string& text) { command({"send-keys", "-t", "s", "-l", text}); }
    const std::string& error() const { return error_; }
    void resize(int cols, int rows) {
        command(
            {"resize-window", "-t", "s", "-x", std::to_string(cols), "-y", std::to_string(rows)});
    }
    // The process the pane's shell is running (its first child), or -1.
    pid_t child_pid() {
        const std::string out = command({"display", "-p", "-t", "s", "#{pane_pid}"}).out;
        const int shell = std::atoi(out.c_str());
        // The shell may not have started its child yet, so this polls up to 100 times at 20 ms,
        // about two seconds. Linux lists a task's children in /proc/<pid>/task/<tid>/children, and
        // only the first one is read.
        for (int i = 0; i < 100 && shell > 0; ++i) {
            std::ifstream children("/proc/" + std::to_string(shell) + "/task/" +
                                   std::to_string(shell) + "/children");
            int pid = -1;
            if (children >> pid)
                return pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    std::string screen() { return command({"capture-pane", "-p", "-t", "s"}).out; }
    // Polls the screen until it holds `text` (up to `polls` times 50 ms, about five seconds).
    bool wait_for(const std::string& text, int polls = 100) {
        for (int i = 0; i < polls; ++i) {
            if (screen().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    static int next_number() {
        static int n = 0;
        return ++n;
    }
    // args is taken by value so that the socket and config options can be put in front of it
    // before tmux is run.
    ProgramResult command(std::vector<std::string> args) {
        args.insert(args.begin(), {"-L", socket_, "-f", "/dev/null"});
        return run_program(tmux_, args, cwd_);
    }

    std::string tmux_;
    std::string cwd_;
    std::string socket_;
    std::string error_;
};

} // namespace tarv::test
