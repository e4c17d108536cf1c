#pragma once
// DOS-style names on this host. Programs hold names upper-cased, with '\' or '/' separators and
// an optional drive prefix; the disk has names in any case. Every open goes through here.

#include <optional>
#include <string>
#include <string_view>

namespace tarv::platform {

// Maps a drive prefix "X:" to the directory in the environment variable DOSDRIVE_X, or drops
// it when that is not set; turns '\' into '/'. "C:\CAT\A.CAT" gives "/CAT/A.CAT", "C:A.CAT"
// gives "A.CAT". A bare "C:" (nothing after the drive) names the current directory: ".".
std::string map_dos_path(std::string_view name);

// map_dos_path, then every component is looked up on disk case-insensitively (an exact match
// first, then the first match in name order). A component that does not exist is kept as
// written, so a new file is created under the name given. A trailing single "." of the last
// component names the same file as without it, as on DOS ("LIB5." is LIB5); a file that does
// not exist yet is named without that dot.
std::string resolve_name(std::string_view name);

// True when both names resolve to the same existing file (same device and inode), or, when
// neither exists, to the same path (a link that leads to no file yet counts as the name it
// leads to).
bool same_file(std::string_view a, std::string_view b);

// The name, as it stands on disk, of the entry of directory `dir` ("" for the current
// directory) that `name` names: `name` itself when it exists exactly, else the first entry in
// name order that equals it ignoring ASCII case. Nothing when there is none.
std::optional<std::string> find_in_directory(const std::string& dir, std::string_view name);

} // namespace tarv::platform
