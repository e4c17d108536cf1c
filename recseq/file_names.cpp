#include "recseq/file_names.hpp"

#include "common/text.hpp"

namespace tarv::recseq {
namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Where the file name starts: after the last separator or drive colon.
std::size_t file_name_start(std::string_view path) {
    const std::size_t last = path.find_last_of("\\/:");
    return last == std::string_view::npos ? 0 : last + 1;
}

// The path without its extension. A dot at the very start of the file name does not start an
// extension (".PROFILE" has none).
std::string base_name(std::string_view path) {
    const std::size_t start = file_name_start(path);
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot <= start)
        return std::string(path);
    return std::string(path.substr(0, dot));
}

} // namespace

TempDirectory temp_directory(const std::optional<std::string>& temp_value) {
    TempDirectory temp;
    if (!temp_value || temp_value->empty())
        return temp;
    temp.set = true;
    const std::size_t last_separator = temp_value->find_last_of("\\/");
    if (last_separator != std::string::npos)
        temp.separator = (*temp_value)[last_separator];
    std::string_view path = *temp_value;
    while (!path.empty() && is_separator(path.back()))
        path.remove_suffix(1);
    temp.path = std::string(path);
    return temp;
}

FileNames build_file_names(std::string_view input_path, const TempDirectory& temp) {
    FileNames names;
    names.input = upper(input_path);
    const std::string base = base_name(names.input);
    names.backup = base + ".BAK";
    names.temp = base + ".$$$";
    if (temp.set) {
        names.temp = temp.path + temp.separator + names.temp.substr(file_name_start(names.temp));
    }
    return names;
}

} // namespace tarv::recseq
