/*
 * Turns DOS-style names into host paths. map_dos_path replaces a drive prefix with the directory
 * in DOSDRIVE_X and turns backslashes into slashes. resolve_name then walks the components from
 * the root or the current directory, matching each without regard to case through
 * find_in_directory. Once a directory component is missing, nothing below it is looked up, and the
 * rest of the name is kept as written. same_file compares existing files by device and inode, and
 * compares missing ones by the normalised paths their links lead to.
 */
#include "platform/name_resolver.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/environment.hpp"

namespace tarv::platform {
namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

char ascii_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i]))
            return false;
    }
    return true;
}

// An empty dir adds no slash, so a relative name stays relative, and "/" gets no second slash.
std::string join(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (!out.empty() && out.back() != '/')
        out += '/';
    out += name;
    return out;
}

// lstat is used, so a link whose target is missing still counts as an existing entry under its
// exact name.
bool entry_exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

// Empty components are skipped: "/A//B/" gives A and B. resolve_name puts back the leading root
// and the trailing slash.
std::vector<std::string_view> split_components(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        const std::size_t slash = path.find('/', i);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        if (end > i)
            parts.push_back(path.substr(i, end - i));
        i = end + 1;
    }
    return parts;
}

bool is_dot_component(std::string_view part) {
    return part == "." || part == "..";
}

// "LIB5." names LIB5 on DOS; "..", "A.." and "." are left alone.
bool has_trailing_dot(std::string_view part) {
    // "LIB5." is true. "." is false because its size is 1. ".." and "A.." are false because a dot
    // stands before the final dot.
    return part.size() > 1 && part.back() == '.' && part[part.size() - 2] != '.';
}

// The last component: like any other, but "NAME." stands for "NAME" unless only the dotted
// name exists; a new file is named without the dot.
std::string resolve_last_component(const std::string& dir, std::string_view part, bool look) {
    if (!has_trailing_dot(part)) {
        std::optional<std::string> found;
        if (look)
            found = find_in_directory(dir, part);
        return found ? *found : std::string(part);
    }
    // The dotless name is tried first, then the dotted one. When neither is found, or lookups are
    // off, "NEW." is named "NEW".
    const std::string_view stem = part.substr(0, part.size() - 1);
    if (look) {
        if (auto found = find_in_directory(dir, stem))
            return *found;
        if (auto found = find_in_directory(dir, part))
            return *found;
    }
    return std::string(stem);
}

// If absolute fails, the path is returned as given. If weakly_canonical fails, the absolute path
// is only tidied lexically and its links are not resolved.
std::string normalised_absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec)
        return path;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, ec);
    if (ec)
        return absolute.lexically_normal().string();
    return canonical.lexically_normal().string();
}

// A name that does not lead to a file may still be a link to where one will be made: the name
// at the end of its links (so far as they go), made absolute and normal.
std::string where_links_lead(const std::string& path) {
    constexpr int kMostLinks = 40; // as the system follows them
    std::filesystem::path at(path);
    for (int i = 0; i < kMostLinks; ++i) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(at, ec))
            break;
        const std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec)
            break;
        // A relative link target counts from the link's own directory.
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    return normalised_absolute(at.string());
}

} // namespace

std::optional<std::string> find_in_directory(const std::string& dir, std::string_view name) {
    if (name.empty())
        return std::nullopt;
    // One lstat on the exact name spares reading the whole directory when the case already
    // matches.
    if (entry_exists(join(dir, name)))
        return std::string(name);
    std::unique_ptr<DIR, DirCloser> d(::opendir(dir.empty() ? "." : dir.c_str()));
    if (!d)
        return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(d.get())) {
        const std::string_view candidate(entry->d_name);
        if (!equal_ignoring_case(candidate, name))
            continue;
        // The smallest match by byte order wins, so the result does not depend on readdir's order.
        // If "readme" and "README" both match "Readme", the result is "README".
        if (!best || candidate < *best)
            best = std::string(candidate);
    }
    return best;
}

std::string map_dos_path(std::string_view name) {
    std::string out;
    const bool has_drive =
        name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    if (has_drive) {
        // Clearing bit 0x20 upper-cases an ASCII letter, so "c:" and "C:" both read DOSDRIVE_C.
        const char letter = static_cast<char>(name[0] & ~0x20);
        const std::string variable = std::string("DOSDRIVE_") + letter;
        name.remove_prefix(2);
        const std::optional<std::string> root = get_env(variable.c_str());
        if (root && !root->empty()) {
            out = *root;
            if (!name.empty()) {
                // "C:A.CAT" lies in the drive's top directory: one '/' between the two.
                const bool root_ends = out.back() == '/';
                const bool name_starts = is_separator(name.front());
                // With root "/mnt/c/" and "\A.CAT", one separator is dropped. With "/mnt/c" and
                // "A.CAT", one is added.
                if (root_ends && name_starts)
                    name.remove_prefix(1);
                if (!root_ends && !name_starts)
                    out += '/';
            }
        } else if (name.empty()) {
            // Without the variable, the prefix is simply dropped. A bare "C:" would then be empty,
            // so it names the current directory instead.
            return std::string(1, '.');
        }
    }
    for (const char c : name)
        out += c == '\\' ? '/' : c;
    return out;
}

std::string resolve_name(std::string_view name) {
    const std::string mapped = map_dos_path(name);
    if (mapped.empty())
        return mapped;
    // Requiring a size above 1 keeps a lone "/" from counting as a trailing separator, which would
    // otherwise append a second slash.
    const bool trailing_separator = mapped.size() > 1 && mapped.back() == '/';
    const std::vector<std::string_view> parts = split_components(mapped);

    std::string out = mapped.front() == '/' ? "/" : "";
    bool look = true; // false below a missing directory: nothing there can exist
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        // A name ending in '/' has no file component, so even its final part is resolved as a
        // directory.
        const bool last = i + 1 == parts.size() && !trailing_separator;
        std::string piece;
        // "." and ".." are kept as written, never looked up, and leave look unchanged.
        if (is_dot_component(part)) {
            piece = std::string(part);
        } else if (last) {
            piece = resolve_last_component(out, part, look);
        } else {
            std::optional<std::string> found;
            if (look)
                found = find_in_directory(out, part);
            piece = found ? *found : std::string(part);
            // Once a directory is missing, found stays empty from then on, so look stays false for
            // every deeper component.
            look = found.has_value();
        }
        out = join(out, piece);
    }
    if (trailing_separator && !parts.empty())
        out += '/';
    return out;
}

bool same_file(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty())
        return false;
    const std::string ra = resolve_name(a);
    const std::string rb = resolve_name(b);
    struct stat sa {};
    struct stat sb {};
    // stat follows links, so two names that reach one file through different links compare equal.
    const bool a_exists = ::stat(ra.c_str(), &sa) == 0;
    const bool b_exists = ::stat(rb.c_str(), &sb) == 0;
    if (a_exists && b_exists)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (a_exists || b_exists)
        return false;
    // Neither name exists, so both are compared by where their links would lead, made absolute and
    // normal.
    return where_links_lead(ra) == where_links_lead(rb);
}

} // namespace tarv::platform
