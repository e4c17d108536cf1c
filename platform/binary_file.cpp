/*
 * BinaryFile owns one descriptor and the resolved path it was opened under, handing every read,
 * write, truncate and flush to the fd_io helpers. ScratchGuard ties a resolved path to a slot from
 * watch_scratch_file, so the signal side can remove the file while the guard is armed. Each open
 * closes what the handle held before, and a failed open leaves it closed.
 */
#include "platform/binary_file.hpp"
#include "platform/fault_injection.hpp"
#include "platform/fd_io.hpp"
#include "platform/signals.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/name_resolver.hpp"

namespace tarv::platform {

// ---- BinaryFile -------------------------------------------------------------------------------

BinaryFile::~BinaryFile() {
    close();
}

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(other.fd_), host_path_(std::move(other.host_path_)) {
    // The source gives up the descriptor so its destructor does not close it a second time.
    other.fd_ = -1;
}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held here is closed before the other's is taken, so it does not leak.
        close();
        fd_ = other.fd_;
        host_path_ = std::move(other.host_path_);
        other.fd_ = -1;
    }
    return *this;
}

bool BinaryFile::open_read(const std::string& name) {
    close();
    const std::string path = resolve_name(name);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        // A directory opens read-only without error, so fstat is what rejects it; a failed fstat
        // is reported as EISDIR too.
        errno = EISDIR;
        return false;
    }
    fd_ = fd;
    host_path_ = path;
    return true;
}

bool BinaryFile::open_write(const std::string& name) {
    close();
    const std::string path = resolve_name(name);
    // O_TRUNC empties an existing file; the 0666 mode is narrowed by the umask.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    fd_ = fd;
    host_path_ = path;
    return true;
}

void BinaryFile::close() {
    if (fd_ >= 0)
        (void)checked_close(fd_);
    fd_ = -1;
}

bool BinaryFile::close_checked() {
    if (fd_ < 0)
        return true;
    const int fd = fd_;
    // Cleared first, so the handle counts as closed even when the close reports lost data.
    fd_ = -1;
    return checked_close(fd) == 0;
}

std::ptrdiff_t BinaryFile::read(void* buffer, std::size_t size) {
    return read_full(fd_, buffer, size);
}

std::ptrdiff_t BinaryFile::read_at(void* buffer, std::size_t size, std::uint64_t offset) {
    return read_full_at(fd_, buffer, size, offset);
}

bool BinaryFile::write(const void* data, std::size_t size) {
    return write_all(fd_, data, size);
}

bool BinaryFile::seek(std::uint64_t offset) {
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

bool BinaryFile::truncate(std::uint64_t size) {
    return checked_ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool BinaryFile::sync() {
    return checked_fsync(fd_) == 0;
}

void BinaryFile::release(std::uint64_t offset, std::uint64_t length) {
#if defined(FALLOC_FL_PUNCH_HOLE) && defined(FALLOC_FL_KEEP_SIZE)
    // FALLOC_FL_KEEP_SIZE leaves the file's size as it was; a zero length is skipped, and a
    // failure is ignored.
    if (length > 0) {
        (void)::fallocate(fd_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                          static_cast<off_t>(offset), static_cast<off_t>(length));
    }
#else
    (void)offset;
    (void)length;
#endif
}

// ---- ScratchGuard -----------------------------------------------------------------------------

ScratchGuard::~ScratchGuard() {
    remove();
}

bool ScratchGuard::arm(const std::string& host_path) {
    // Re-arming unlinks the file armed before.
    remove();
    path_ = host_path;
    slot_ = watch_scratch_file(path_.c_str());
    return slot_ >= 0;
}

void ScratchGuard::remove() {
    if (slot_ < 0)
        return;
    ::unlink(path_.c_str());
    // Unwatched only after the unlink, so a signal arriving in between still finds the file
    // watched.
    unwatch_scratch_file(slot_);
    slot_ = -1;
}

void ScratchGuard::dismiss() {
    if (slot_ < 0)
        return;
    unwatch_scratch_file(slot_);
    slot_ = -1;
}

} // namespace tarv::platform
