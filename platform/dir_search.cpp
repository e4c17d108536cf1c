#include "platform/dir_search.hpp"

#include "platform/name_resolver.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <compare>
#include <memory>

namespace tarv::platform {
namespace {

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when the '?' at p[at] ends its part of the pattern: only '?' and '*' follow it up to the
// next '.' or the end. Such a '?' also matches no character, as DOS matched a short name.
bool ends_its_part(std::string_view p, std::size_t at) {
    for (std::size_t i = at; i < p.size() && p[i] != '.'; ++i)
        if (p[i] != '?' && p[i] != '*')
            return false;
    return true;
}

// '*' any run of characters, '?' any one (or none at the end of a part), other characters
// without regard to case. matches[i][j] tells whether p[i..] matches n[j..]; it is filled from
// the ends backwards.
bool glob(std::string_view p, std::string_view n) {
    const std::size_t width = n.size() + 1;
    std::vector<char> matches((p.size() + 1) * width, 0);
    auto at = [&](std::size_t i, std::size_t j) -> char& { return matches[i * width + j]; };
    at(p.size(), n.size()) = 1;
    for (std::size_t i = p.size(); i-- > 0;) {
        const bool may_be_empty = p[i] == '*' || (p[i] == '?' && ends_its_part(p, i));
        for (std::size_t j = width; j-- > 0;) {
            const bool one = p[i] != '*' && j < n.size() &&
                             (p[i] == '?' || lower(p[i]) == lower(n[j])) && at(i + 1, j + 1);
            const bool many = p[i] == '*' && j < n.size() && at(i, j + 1);
            at(i, j) = one || many || (may_be_empty && at(i + 1, j));
        }
    }
    return at(0, 0) != 0;
}

// Name order without regard to case, as the names are shown upper-cased; names that differ
// only in case keep a fixed order.
bool name_before(const std::string& a, const std::string& b) {
    const auto folded = std::lexicographical_compare_three_way(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return lower(x) <=> lower(y); });
    return folded != 0 ? folded < 0 : a < b;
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
    // A name without a dot has an empty extension: a pattern whose extension may be empty
    // ("*.*", "A.???", "NAME.") matches it by the part before its last dot.
    const auto dot = pattern.rfind('.');
    if (dot == std::string_view::npos || name.find('.') != std::string_view::npos)
        return false;
    const std::string_view extension = pattern.substr(dot + 1);
    if (extension.find_first_not_of("?*") != std::string_view::npos)
        return false;
    return glob(pattern.substr(0, dot), name);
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
        return name_before(a.name, b.name);
    });
    return entries;
}

} // namespace tarv::platform
