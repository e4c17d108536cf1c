#include "platform/retired_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor.hpp"

namespace tarv::platform {
namespace {

// Closes every descriptor but `keep`; only calls that are safe between fork and _exit.
void close_all_but(int keep) {
    const auto k = static_cast<unsigned>(keep);
    if ((k == 0 || ::close_range(0, k - 1, 0) == 0) && ::close_range(k + 1, ~0U, 0) == 0)
        return;
    constexpr int kMostDescriptors = 4096; // where the system has no close_range
    for (int fd = 0; fd < kMostDescriptors; ++fd) {
        if (fd != keep)
            (void)::close(fd);
    }
}

// The last holder of the file: a process with nothing else open, deaf to signals, whose end the
// file's blocks are freed in. Never returns.
[[noreturn]] void drop_and_end(int fd) {
    sigset_t all;
    sigfillset(&all);
    (void)::sigprocmask(SIG_BLOCK, &all, nullptr);
    close_all_but(fd);
    (void)::close(fd);
    ::_exit(0);
}

} // namespace

void RetiredFile::hold(const std::string& host_path, std::uint64_t worth) {
    Descriptor file(::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_nlink != 1 || static_cast<std::uint64_t>(st.st_size) < worth)
        return;
    fd_ = file.release();
}

RetiredFile::~RetiredFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

void RetiredFile::let_go_in_background() {
    if (fd_ < 0)
        return;
    // The child starts the last holder and ends at once, so that nobody waits for the holder nor
    // has to reap it: it is left to init.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::fork() == 0)
            drop_and_end(fd_);
        ::_exit(0);
    }
    ::close(fd_); // the holder, where there is one, keeps the file
    fd_ = -1;
    if (child > 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

} // namespace tarv::platform
