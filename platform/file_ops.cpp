/*
 * Thin stat, unlink and open wrappers that first resolve the DOS-style name to a host path.
 * Existence and size answer only for regular files.
 */
#include "platform/file_ops.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/descriptor.hpp"
#include "platform/fault_injection.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::platform {

bool file_exists(const std::string& name) {
    struct stat st {};
    return ::stat(resolve_name(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_special_file(const std::string& name) {
    struct stat st {};
    // Directories are excluded, so both a missing name and a directory give false.
    return ::stat(resolve_name(name).c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
           !S_ISDIR(st.st_mode);
}

bool remove_file(const std::string& name) {
    return ::unlink(resolve_name(name).c_str()) == 0;
}

std::optional<std::uint64_t> file_size(const std::string& name) {
    struct stat st {};
    if (::stat(resolve_name(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

bool truncate_file(const std::string& name, std::uint64_t size) {
    Descriptor file(::open(resolve_name(name).c_str(), O_WRONLY | O_CLOEXEC));
    // True only when the open, the truncate and file.close() all succeed. The truncate counts as a
    // write for fault injection, and the close result is part of the answer.
    return file.valid() && checked_ftruncate(file.get(), static_cast<off_t>(size)) == 0 &&
           file.close();
}

} // namespace tarv::platform
