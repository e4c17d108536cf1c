/*
 * Copies one file into another in two ways. A whole copy streams the source through copy_contents
 * into a ReplacementFile and commits it only after every piece was written. A scratch copy reads
 * and writes through two BinaryFile handles and checks only the final close. Both open the source
 * before comparing the names, so a missing source reports OpenSourceFailed rather than passing as
 * a copy onto itself.
 */
#include "platform/binary_copy.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/binary_file.hpp"
#include "platform/descriptor.hpp"
#include "platform/name_resolver.hpp"
#include "platform/replacement_file.hpp"

namespace tarv::platform {
namespace {

// One mebibyte (1,048,576 bytes), allocated afresh for each copy.
constexpr std::size_t kCopyBufferSize = 1 << 20;

// Reads `from` to its end, handing each piece to `put` (false: a write failed).
template <class Put>
CopyResult copy_contents(int from, Put put) {
    std::vector<char> buffer(kCopyBufferSize);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            // A read broken off by a signal is tried again rather than counted as a failure.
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

CopyResult copy_file_scratch(const std::string& from, const std::string& to) {
    BinaryFile source;
    if (!source.open_read(from))
        return CopyResult::OpenSourceFailed;
    // Checked before open_write, which empties the destination: on the same file that would wipe
    // the source before a byte of it is read.
    if (same_file(from, to))
        return CopyResult::Ok;
    BinaryFile destination;
    if (!destination.open_write(to))
        return CopyResult::OpenDestinationFailed;
    std::vector<char> buffer(kCopyBufferSize);
    for (;;) {
        const std::ptrdiff_t n = source.read(buffer.data(), buffer.size());
        if (n < 0)
            return CopyResult::ReadFailed;
        if (n == 0)
            break;
        if (!destination.write(buffer.data(), static_cast<std::size_t>(n)))
            return CopyResult::WriteFailed;
    }
    // With no flush to the disk, close_checked is the last place where a write the system lost can
    // still show up.
    return destination.close_checked() ? CopyResult::Ok : CopyResult::WriteFailed;
}

} // namespace tarv::platform
