#include "platform/append_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/fault_injection.hpp"
#include "platform/fd_io.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::platform {
namespace {

// Opens an existing file for reading and writing, or for writing only when reading is not
// allowed; -1 (errno kept) when it cannot be opened.
int open_existing(const std::string& path, bool& readable) {
    readable = true;
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        readable = false;
        fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    }
    return fd;
}

// The file a name leads to through any links: the name itself when it is no link or the link
// leads nowhere.
std::string real_path(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : path;
}

} // namespace

AppendFile::~AppendFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool AppendFile::open(const std::string& name) {
    if (fd_ >= 0)
        (void)close();
    host_path_ = resolve_name(name);
    created_ = false;
    int fd = open_existing(host_path_, readable_);
    if (fd < 0 && errno == ENOENT) {
        // Made here, so that a run given up can take it away again. A link that leads to no
        // file yet makes its file, as an open for appending does.
        readable_ = true;
        fd = ::open(host_path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            fd = ::open(host_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        created_ = fd >= 0;
    }
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        created_ = false;
        errno = EISDIR;
        return false;
    }
    fd_ = fd;
    regular_ = S_ISREG(st.st_mode);
    device_ = st.st_dev;
    inode_ = st.st_ino;
    return true;
}

std::optional<std::uint64_t> AppendFile::size() const {
    struct stat st {};
    if (fd_ < 0 || !regular_ || ::fstat(fd_, &st) != 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::ptrdiff_t AppendFile::read_at(void* buffer, std::size_t size, std::uint64_t offset) const {
    if (fd_ < 0 || !readable_ || !regular_)
        return -1;
    return read_full_at(fd_, buffer, size, offset);
}

bool AppendFile::write_at(std::string_view bytes, std::uint64_t offset) {
    if (fd_ < 0)
        return false;
    if (regular_ && (offset > static_cast<std::uint64_t>(LLONG_MAX) ||
                     ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0))
        return false;
    return write_all(fd_, bytes.data(), bytes.size());
}

bool AppendFile::truncate(std::uint64_t size) {
    return fd_ >= 0 && regular_ && size <= static_cast<std::uint64_t>(LLONG_MAX) &&
           checked_ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool AppendFile::close() {
    if (fd_ < 0)
        return true;
    const int fd = fd_;
    fd_ = -1;
    return checked_close(fd) == 0;
}

bool AppendFile::same_as_opened(const std::string& path) const {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_;
}

bool AppendFile::reopen() {
    if (fd_ >= 0)
        return true;
    if (host_path_.empty() || !same_as_opened(host_path_))
        return false;
    const int fd = open_existing(host_path_, readable_);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_dev != device_ || st.st_ino != inode_) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool AppendFile::remove() {
    (void)close();
    // Through a link the file itself goes, not the link.
    const std::string path = real_path(host_path_);
    return !host_path_.empty() && same_as_opened(path) && ::unlink(path.c_str()) == 0;
}

} // namespace tarv::platform
