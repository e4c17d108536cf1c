#include "platform/path_search.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/environment.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::platform {
namespace {

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string with_separator(std::string dir) {
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

std::optional<std::string> read_link(const char* link) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(link, buffer.data(), buffer.size());
        if (n < 0)
            return std::nullopt;
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

// The path `prefix` + the on-disk name of the regular file `name` in `dir`, or nothing.
std::optional<std::string> look_in(const std::string& dir, std::string_view name,
                                   const std::string& prefix) {
    const std::optional<std::string> found = find_in_directory(dir, name);
    if (!found)
        return std::nullopt;
    if (!is_regular_file(with_separator(dir) + *found))
        return std::nullopt;
    return prefix + *found;
}

// The directories a search has looked in, by device and inode: a directory named twice (a PATH
// that lists one twice, /bin that is a link to /usr/bin) is read once. Listing a large directory
// to match a name in any case is most of what a search costs.
class DirectoriesSeen {
public:
    // True the first time a directory is met; false again after, and for a directory that
    // cannot be reached (nothing can be found in it).
    bool first_visit(const std::string& dir) {
        struct stat st {};
        if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0)
            return false;
        const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
        for (const auto& seen : seen_) {
            if (seen == id)
                return false;
        }
        seen_.push_back(id);
        return true;
    }

private:
    std::vector<std::pair<dev_t, ino_t>> seen_;
};

std::optional<std::string> look_along_path(std::string_view name, DirectoriesSeen& seen) {
    const std::optional<std::string> path = get_env("PATH");
    if (!path)
        return std::nullopt;
    std::size_t start = 0;
    while (start <= path->size()) {
        std::size_t end = path->find(':', start);
        if (end == std::string::npos)
            end = path->size();
        const std::string dir = path->substr(start, end - start);
        // An empty element is the current directory, which has been searched already.
        if (!dir.empty() && seen.first_visit(dir)) {
            if (auto found = find_file_in(dir, name))
                return found;
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> current_directory() {
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

std::string program_directory() {
    const std::optional<std::string> exe = read_link("/proc/self/exe");
    if (!exe)
        return "./";
    const std::size_t slash = exe->rfind('/');
    if (slash == std::string::npos)
        return "./";
    return exe->substr(0, slash + 1);
}

std::optional<std::string> search_path(std::string_view file_name) {
    return search_path(file_name, {program_directory()});
}

std::optional<std::string> search_path(std::string_view file_name,
                                       const std::vector<std::string>& last_dirs) {
    if (file_name.empty())
        return std::nullopt;
    if (file_name.find_first_of("/\\:") != std::string_view::npos) {
        // A name with a directory or drive is not searched for: it is there or it is not.
        std::string resolved = resolve_name(file_name);
        if (is_regular_file(resolved))
            return resolved;
        return std::nullopt;
    }
    DirectoriesSeen seen;
    if (const std::optional<std::string> cwd = current_directory(); cwd && seen.first_visit("")) {
        if (auto found = look_in("", file_name, with_separator(*cwd)))
            return found;
    }
    if (auto found = look_along_path(file_name, seen))
        return found;
    for (const std::string& dir : last_dirs) {
        if (!seen.first_visit(dir))
            continue;
        if (auto found = find_file_in(dir, file_name))
            return found;
    }
    return std::nullopt;
}

std::optional<std::string> find_file_in(const std::string& dir, std::string_view file_name) {
    return look_in(dir, file_name, with_separator(dir));
}

} // namespace tarv::platform
