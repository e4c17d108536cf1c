#include "platform/binary_copy.hpp"
#include "platform/descriptor.hpp"
#include "platform/fd_io.hpp"
#include "platform/fault_injection.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/descriptor.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::platform {
namespace {

constexpr std::size_t kCopyBufferSize = 1 << 20;

bool same_inode(int a, int b) {
    struct stat sa {};
    struct stat sb {};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Truncates a regular file; a device (such as /dev/null) is written as it is.
bool empty_regular_file(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) || checked_ftruncate(fd, 0) == 0;
}

CopyResult copy_contents(int from, int to) {
    std::vector<char> buffer(kCopyBufferSize);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return CopyResult::ReadFailed;
        }
        if (n == 0)
            return CopyResult::Ok;
        if (!write_all(to, buffer.data(), static_cast<std::size_t>(n)))
            return CopyResult::WriteFailed;
    }
}

} // namespace

CopyResult copy_file(const std::string& from, const std::string& to) {
    Descriptor source(::open(resolve_name(from).c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.valid())
        return CopyResult::OpenSourceFailed;
    // Not truncated on open: a copy onto the source itself must not empty it first.
    Descriptor destination(::open(resolve_name(to).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!destination.valid())
        return CopyResult::OpenDestinationFailed;
    if (same_inode(source.get(), destination.get()))
        return CopyResult::Ok;
    if (!empty_regular_file(destination.get()))
        return CopyResult::WriteFailed;

    const CopyResult result = copy_contents(source.get(), destination.get());
    if (result != CopyResult::Ok)
        return result;
    if (!destination.close())
        return CopyResult::WriteFailed;
    return CopyResult::Ok;
}

} // namespace tarv::platform
