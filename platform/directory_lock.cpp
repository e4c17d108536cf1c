#include "platform/directory_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tarv::platform {

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

DirectoryLock::Take DirectoryLock::take(const std::string& directory) {
    if (fd_ >= 0)
        return Take::Taken;
    // Close-on-exec: a child program (the sorter, a shell) does not keep the lock alive.
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Take::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Take::Held : Take::Failed;
    }
    fd_ = fd;
    return Take::Taken;
}

} // namespace tarv::platform
