#pragma once
// A check run with the rights of an ordinary user, for tests of files the user may not write:
// root may write any file, so a test run as root gives its rights up in a child process.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tarv::test {

// Runs `check` in a child process that is user and group 65534 when this process is root (in
// this process itself otherwise), after opening `dir` to everyone. True when the check held.
inline bool as_ordinary_user(const std::string& dir, const std::function<bool()>& check) {
    if (::geteuid() != 0)
        return check();
    std::filesystem::permissions(dir, std::filesystem::perms::all);
    const pid_t child = ::fork();
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace tarv::test
