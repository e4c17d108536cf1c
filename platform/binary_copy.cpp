#include "platform/binary_copy.hpp"
#include "platform/fault_injection.hpp"
#include "platform/fd_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/descriptor.hpp"
#include "platform/name_resolver.hpp"
#include "platform/replacement_file.hpp"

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

// Reads `from` to its end, handing each piece to `put` (false: a write failed).
template <class Put>
CopyResult copy_contents(int from, Put put) {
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
        if (!put(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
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

    const CopyResult result = copy_contents(source.get(), [&](std::string_view bytes) {
        return write_all(destination.get(), bytes.data(), bytes.size());
    });
    if (result != CopyResult::Ok)
        return result;
    if (!destination.close())
        return CopyResult::WriteFailed;
    return CopyResult::Ok;
}

CopyResult copy_file_whole(const std::string& from, const std::string& to) {
    Descriptor source(::open(resolve_name(from).c_str(), O_RDONLY | O_CLOEXEC));
    if (!source.valid())
        return CopyResult::OpenSourceFailed;
    if (same_file(from, to))
        return CopyResult::Ok;
    ReplacementFile destination;
    if (destination.open(to) != ReplaceError::None)
        return CopyResult::OpenDestinationFailed;
    const CopyResult result = copy_contents(
        source.get(), [&](std::string_view bytes) { return destination.write_raw(bytes); });
    if (result != CopyResult::Ok)
        return result; // the destination discards what it has
    return destination.commit() == ReplaceError::None ? CopyResult::Ok : CopyResult::WriteFailed;
}

} // namespace tarv::platform
