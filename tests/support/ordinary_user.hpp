#pragma once
// A check run with the rights of an ordinary user, for tests of files the user may not write:
// root may write any file, so a test run as root gives its rights up in a child process.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace tarv::test {

// Whether an ordinary user can reach `path`: every directory above it lets others through. A
// build under a directory only its owner may enter holds programs an ordinary user cannot run;
// a test that runs one as that user is skipped there.
inline bool others_can_reach(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path at = std::filesystem::absolute(path, error).parent_path();
    for (; !error; at = at.parent_path()) {
        const auto perms = std::filesystem::status(at, error).permissions();
        if (error || (perms & std::filesystem::perms::others_exec) == std::filesystem::perms::none)
            return false;
        if (at == at.root_path())
            return true;
    }
    return false;
}

// The programs under test can be run as an ordinary user (see as_ordinary_user), on files in
// the scratch directories of the tests.
inline bool ordinary_user_runs_programs() {
    return ::geteuid() != 0 ||
           (others_can_reach(std::string(TARV_BIN_DIR) + "/pullgen") &&
            others_can_reach(std::filesystem::temp_directory_path() / "scratch"));
}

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
