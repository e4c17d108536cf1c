#include "platform/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/descriptor.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::platform {

namespace {

std::string directory_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool replace_file(const std::string& from, const std::string& to) {
    const std::string from_path = resolve_name(from);
    std::string to_path = resolve_name(to);
    // A link is followed: the file it names is replaced, and the link stays a link.
    struct stat link {};
    if (::lstat(to_path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(to_path.c_str(), nullptr);
        if (real == nullptr)
            return false;
        to_path = real;
        std::free(real);
    }
    const Descriptor file(::open(from_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0 || ::fsync(file.get()) != 0)
        return false;
    struct stat target {};
    if (::stat(to_path.c_str(), &target) == 0) {
        if (!S_ISREG(target.st_mode))
            return false; // a device or directory is not ours to replace
        if (::fchmod(file.get(), target.st_mode & 07777) != 0)
            return false;
    }
    if (std::rename(from_path.c_str(), to_path.c_str()) != 0)
        return false;
    // The rename itself reaches the disk with the directory; a failure here cannot be undone
    // and the new file is in place, so it is not reported.
    const Descriptor dir(::open(directory_of(to_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return true;
}

} // namespace tarv::platform
