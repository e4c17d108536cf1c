#include "platform/dir_search.hpp"

#include "platform/name_resolver.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace tarv::platform {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool glob(std::string_view p, std::string_view n) {
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == '?' || lower(p[pi]) == lower(n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

std::string disk_directory(const std::string& directory) {
    if (directory.empty())
        return ".";
    const std::string resolved = resolve_name(directory);
    return resolved.empty() ? "." : resolved;
}

} // namespace

bool match_dos_pattern(std::string_view pattern, std::string_view name) {
    if (glob(pattern, name))
        return true;
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return glob(pattern.substr(0, pattern.size() - 2), name);
    // "NAME." names a file without an extension.
    if (pattern.size() >= 2 && pattern.back() == '.' && pattern[pattern.size() - 2] != '.' &&
        name.find('.') == std::string_view::npos)
        return glob(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

std::string directory_prefix(std::string_view name) {
    const auto cut = name.find_last_of("\\/:");
    return cut == std::string_view::npos ? std::string() : std::string(name.substr(0, cut + 1));
}

bool FileFinder::first(const std::string& pattern) {
    names_.clear();
    index_ = 0;
    const std::string prefix = directory_prefix(pattern);
    const std::string file_pattern = pattern.substr(prefix.size());
    const auto entries = list_directory(prefix);
    if (!entries)
        return false;
    for (const auto& e : *entries)
        if (!e.is_directory && match_dos_pattern(file_pattern, e.name))
            names_.push_back(e.name);
    return !names_.empty();
}

bool FileFinder::next() {
    if (index_ + 1 >= names_.size())
        return false;
    ++index_;
    return true;
}

std::optional<std::vector<DirEntry>> list_directory(const std::string& directory) {
    const std::string dir = disk_directory(directory);
    std::unique_ptr<DIR, DirCloser> d(::opendir(dir.c_str()));
    if (!d)
        return std::nullopt;
    std::vector<DirEntry> entries;
    while (const dirent* entry = ::readdir(d.get())) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.')
            continue;
        struct stat st {};
        if (::stat((dir + "/" + name).c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            entries.push_back({name, true});
        else if (S_ISREG(st.st_mode))
            entries.push_back({name, false});
    }
    std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
        if (a.is_directory != b.is_directory)
            return a.is_directory;
        return a.name < b.name;
    });
    return entries;
}

} // namespace tarv::platform
