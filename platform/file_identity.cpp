/*
 * Fills FileIdentity from stat results, either by descriptor or by a DOS-style name first resolved
 * to a host path, and asks the kernel about write access.
 */
#include "platform/file_identity.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/name_resolver.hpp"

namespace tarv::platform {

namespace {

FileIdentity identity_of(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            st.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileIdentity> file_identity(int fd) {
    struct stat st {};
    // A negative descriptor is refused without calling fstat.
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return identity_of(st);
}

std::optional<FileIdentity> file_identity(const std::string& name) {
    struct stat st {};
    if (::stat(resolve_name(name).c_str(), &st) != 0)
        return std::nullopt;
    return identity_of(st);
}

bool may_write(const std::string& name) {
    // AT_EACCESS checks with the effective user and group IDs, as an open would.
    return ::faccessat(AT_FDCWD, resolve_name(name).c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace tarv::platform
