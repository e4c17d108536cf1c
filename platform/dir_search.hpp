#pragma once
// Finding files by DOS wildcard patterns, and listing directories.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::platform {

// True when a file name matches a DOS pattern: '*' any run of characters, '?' any one, letters
// compared without regard to case. A '?' that ends the name or the extension of the pattern (only
// '?' or '*' follow it before the next '.' or the end) may also match nothing, as on DOS:
// "??.TXT" matches "A.TXT" and "A.T??" matches "A.T", while "A?C" needs three characters.
// A name without a dot has an empty extension, matched by a pattern whose extension may be empty:
// "*.*" matches every name, "A.???" and "A." match "A".
bool match_dos_pattern(std::string_view pattern, std::string_view name);

// Find-first / find-next: the regular, non-hidden (no leading dot) files of the pattern's
// directory whose names match it, in name order (see list_directory). The directory part of the
// pattern (up to the last '\', '/' or ':') is a DOS-style name resolved against the disk.
class FileFinder {
public:
    // Collects the matches and moves to the first; false when there is none.
    bool first(const std::string& pattern);
    bool next();
    const std::string& name() const { return names_[index_]; }

private:
    std::vector<std::string> names_;
    std::size_t index_ = 0;
};

struct DirEntry {
    std::string name;
    bool is_directory = false;
    friend bool operator==(const DirEntry&, const DirEntry&) = default;
};

// The non-hidden entries of a directory (a DOS-style name; empty for the current directory):
// directories and regular files, each group in name order, directories first. Names are ordered
// without regard to case, as they are shown upper-cased ("a.txt", "B.TXT", "c.txt"); names that
// differ only in case follow their byte order. Nothing when the directory cannot be read.
std::optional<std::vector<DirEntry>> list_directory(const std::string& directory);

// The directory part of a DOS-style pattern or name: up to and including its last '\', '/' or
// ':' (empty when it has none).
std::string directory_prefix(std::string_view name);

} // namespace tarv::platform
