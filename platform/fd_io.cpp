/*
 * Loops on raw descriptor calls until the whole request is done. Writes go through the
 * fault-injecting wrapper. Reads share one loop that calls either read or pread.
 */
#include "platform/fd_io.hpp"

#include <unistd.h>

#include <cerrno>

#include "platform/fault_injection.hpp"

namespace tarv::platform {

bool write_all(int fd, const void* data, std::size_t size) {
    const auto* in = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = checked_write(fd, in, size);
        if (n < 0) {
            // An interrupted call is retried; any other error ends with false, and some bytes may
            // already be written.
            if (errno == EINTR)
                continue;
            return false;
        }
        in += n;
        // A short count moves past the bytes written and asks again for the rest.
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// Reads until `size` bytes are in or the file ends, with `read_at(into, count, done)` reading
// the next bytes.
template <class ReadAt>
std::ptrdiff_t read_until_full(void* buffer, std::size_t size, ReadAt read_at) {
    auto* out = static_cast<char*>(buffer);
    std::size_t got = 0;
    while (got < size) {
        // done tells pread how far past the start offset the next read begins.
        const ssize_t n = read_at(out + got, size - got, got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // End of file returns the short count, e.g. 3 when 8 were asked for.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<std::ptrdiff_t>(got);
}

} // namespace

std::ptrdiff_t read_full(int fd, void* buffer, std::size_t size) {
    return read_until_full(buffer, size, [fd](char* into, std::size_t count, std::size_t) {
        return ::read(fd, into, count);
    });
}

std::ptrdiff_t read_full_at(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    return read_until_full(buffer, size, [=](char* into, std::size_t count, std::size_t done) {
        return ::pread(fd, into, count, static_cast<off_t>(offset + done));
    });
}

} // namespace tarv::platform
