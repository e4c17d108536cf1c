/*
 * Gives the recseq tests a temporary directory that deletes itself, binary whole-file reads and
 * writes, and a way to start the built recseq binary in a chosen working directory with a
 * controlled environment. Child builds the environment and argument vectors, spawns the program
 * with its standard output sent into a pipe, and wait() drains that pipe to end of file before
 * reaping the process. run_recseq chains the two when a test has nothing to do while the program
 * runs.
 */
#pragma once
// Helpers for the recseq tests: a scratch directory, whole-file reads and writes, and running
// the built program with its own environment.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// Declared here because Child copies the test process's own environment from it, and unistd.h does
// not declare it on every platform.
extern char** environ;

namespace tarv::recseq::test {

namespace fs = std::filesystem;

// TARV_BIN_DIR must be defined by the build as the directory holding the built recseq binary.
inline const std::string kRecseq = std::string(TARV_BIN_DIR) + "/recseq";

// A fresh directory, removed with everything in it at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        // mkdtemp overwrites the trailing XXXXXX inside the buffer it is given, so it needs a
        // writable copy; data() of a non-const string supplies one.
        std::string pattern = (fs::temp_directory_path() / "recseq_test_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // Copies are deleted so two objects never remove the same directory.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // The names of all entries, hidden ones included, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Not recursive: only names directly inside the directory are listed, and "." and ".."
        // never appear.
        for (const auto& e : fs::directory_iterator(path_)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    fs::path path_;
};

inline void write_file(const std::string& path, const std::string& bytes) {
    // trunc replaces any earlier content; binary mode writes the bytes without newline
    // translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    // Copies the whole file; an empty file, or one that cannot be opened, gives an empty string.
    s << in.rdbuf();
    return s.str();
}

// When spawning failed, exit_code and signal both keep their defaults and out stays empty.
struct RunResult {
    int exit_code = -1;   // -1 when the program did not exit normally
    int signal = 0;       // the signal that ended it, if any
    std::string out;      // standard output
};

// Starts the program in `cwd` with the test's environment, with `env` entries set (or, with
// an empty value, removed). Use wait() to collect it.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::string& cwd,
          const std::map<std::string, std::string>& env = {}) {
        // Copies the current environment into a map so entries can be overridden or removed by
        // name; entries without '=' are dropped, and the map also orders the final strings by
        // name.
        std::map<std::string, std::string> vars;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            const auto eq = entry.find('=');
            if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        // Values from the runner's environment must not reach the program; a test that needs them
        // passes them in env.
        vars.erase("TEMP");
        vars.erase("RECSEQMEM");
        // Makes an AddressSanitizer build return null from a failed allocation instead of
        // aborting; a test can still replace or remove it through env.
        vars["ASAN_OPTIONS"] = "allocator_may_return_null=1";
        for (const auto& [key, value] : env) {
            // An empty value means remove, so no variable can be passed with an empty value:
            // {"TEMP", ""} deletes TEMP.
            if (value.empty()) vars.erase(key); else vars[key] = value;
        }
        std::vector<std::string> env_strings;
        for (const auto& [key, value] : vars) env_strings.push_back(key + "=" + value);
        std::vector<char*> envp;
        // These pointers point into env_strings, which must stay alive and unchanged until
        // posix_spawn has run.
        for (auto& s : env_strings) envp.push_back(s.data());
        envp.push_back(nullptr);
        // argv[0] is the program's path, followed by the test's arguments.
        std::vector<std::string> argv_strings{kRecseq};
        argv_strings.insert(argv_strings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : argv_strings) argv.push_back(s.data());
        argv.push_back(nullptr);

        int fds[2];
        // If no pipe can be made, pid_ and out_fd_ stay -1 and wait() returns a default result.
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child the write end becomes standard output and both original pipe descriptors
        // are closed, so descriptor 1 is the child's only writer.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        // A non-portable extension: the child changes to cwd before running the program.
        posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        // posix_spawn does no PATH search, so kRecseq must be a full path.
        if (::posix_spawn(&pid_, kRecseq.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        out_fd_ = fds[0];
    }
    ~Child() {
        if (out_fd_ >= 0) ::close(out_fd_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Call only before wait(); once the child has been reaped its pid may belong to another
    // process.
    void kill(int signo) const { ::kill(pid_, signo); }

    RunResult wait() {
        RunResult result;
        // Output is read to end of file before waitpid, so a child writing more than the pipe
        // holds is not left blocked while the parent waits for it to exit.
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(out_fd_, buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<std::size_t>(n));
        // Spawning failed: there is no process to reap.
        if (pid_ < 0) return result;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // A normal exit fills exit_code; death by a signal leaves exit_code at -1 and fills
        // signal.
        if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
        return result;
    }

private:
    pid_t pid_ = -1;
    // The pipe's read end, owned by this object and closed in the destructor.
    int out_fd_ = -1;
};

// Runs the program to completion, so the result holds all of its output and its final status.
inline RunResult run_recseq(const std::vector<std::string>& args, const std::string& cwd,
                            const std::map<std::string, std::string>& env = {}) {
    Child child(args, cwd, env);
    return child.wait();
}

} // namespace tarv::recseq::test
