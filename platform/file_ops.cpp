#include "platform/file_ops.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/fault_injection.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::platform {

bool file_exists(const std::string& name) {
    struct stat st {};
    return ::stat(resolve_name(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool remove_file(const std::string& name) {
    return ::unlink(resolve_name(name).c_str()) == 0;
}

bool rename_file(const std::string& from, const std::string& to) {
    return checked_rename(resolve_name(from).c_str(), resolve_name(to).c_str()) == 0;
}

} // namespace tarv::platform
