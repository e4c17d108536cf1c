#include "common/file_spec.hpp"

#include "common/text.hpp"

namespace tarv {

namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t last_separator(std::string_view text) {
    return text.find_last_of("\\/");
}

// Ends a non-empty directory text with exactly one separator: the last one it already holds,
// or '/' when it holds none.
void end_with_one_separator(std::string& dir) {
    const std::size_t at = last_separator(dir);
    const char separator = at == std::string::npos ? '/' : dir[at];
    while (!dir.empty() && is_separator(dir.back()))
        dir.pop_back();
    dir.push_back(separator);
}

} // namespace

FileSpec::FileSpec(std::string_view file_name_only) : file_name(file_name_only) {}

FileSpec FileSpec::from_full_name(std::string_view full) {
    FileSpec spec;
    spec.full_name = full;
    spec.split();
    return spec;
}

void FileSpec::split() {
    strip_trailing(full_name, ' ');
    strip_leading(full_name, ' ');
    to_upper(full_name);

    std::string_view rest = full_name;
    drive.clear();
    if (rest.size() >= 2 && is_letter(rest[0]) && rest[1] == ':') {
        drive = rest.substr(0, 2);
        rest.remove_prefix(2);
    }

    const std::size_t sep = last_separator(rest);
    directory.clear();
    if (sep != std::string_view::npos) {
        directory = rest.substr(0, sep + 1);
        rest.remove_prefix(sep + 1);
    }

    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos) {
        name = rest;
        extension.assign(1, '.');
    } else {
        name = rest.substr(0, dot);
        extension = rest.substr(dot);
    }
    file_name = name + extension;
    path = drive + directory;
}

void FileSpec::merge() {
    strip_trailing(directory, ' ');
    if (!directory.empty())
        end_with_one_separator(directory);
    strip_trailing(name, ' ');
    strip_trailing(extension, ' ');
    to_upper(drive);
    to_upper(directory);
    to_upper(name);
    to_upper(extension);

    full_name = drive + directory + name;
    if (!extension.empty() && extension.front() != '.')
        full_name.push_back('.');
    full_name += extension;
}

void FileSpec::build() {
    strip_trailing(file_name, ' ');
    strip_trailing(path, ' ');
    // A drive alone ("C:") names the drive's current directory and takes the name directly; any
    // other path ends with a separator, so that what is split again is this path (":" is no
    // drive: ":" + "X.CAT" would be a file named ":X.CAT").
    const bool drive_alone = path.size() == 2 && is_letter(path[0]) && path[1] == ':';
    if (!path.empty() && !drive_alone)
        end_with_one_separator(path);
    to_upper(file_name);
    to_upper(path);
    full_name = path + file_name;
    split();
}

} // namespace tarv
