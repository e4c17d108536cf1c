/*
 * Lets the user walk directories and pick one file. file_pick_list splits the mask into a
 * directory prefix and a file pattern, lists the prefix with ".." at the top, and shows the list
 * through pick_list. Picking a file returns the prefix plus its name. Picking a directory moves
 * the prefix with enter_directory and lists again, until a file is picked, the list is escaped or
 * a directory cannot be read.
 */
#include "kit/file_pick_list.hpp"

#include "platform/dir_search.hpp"

namespace tarv::kit {
namespace {

char separator_of(const std::string& prefix) {
    const auto at = prefix.find_last_of("\\/");
    return at == std::string::npos ? '/' : prefix[at];
}

} // namespace

std::string enter_directory(const std::string& prefix, const std::string& entry) {
    const char sep = separator_of(prefix);
    if (entry != "..")
        return prefix + entry + sep;
    // Drop the last directory when there is one to drop.
    std::string body = prefix;
    if (!body.empty() && (body.back() == '\\' || body.back() == '/'))
        body.pop_back();
    // ':' also counts as a cut, so a drive prefix stays whole; e.g. "a/b/" trims to "a/b", cuts
    // after the '/', the last part is "b", and the result is "a/".
    const auto cut = body.find_last_of("\\/:");
    const std::string last = cut == std::string::npos ? body : body.substr(cut + 1);
    // When there is no named directory to drop (an empty prefix, or one ending in "." or ".."),
    // ".." is appended instead, so "../" becomes "../../".
    if (last.empty() || last == "." || last == "..")
        return prefix + ".." + sep;
    return cut == std::string::npos ? std::string() : body.substr(0, cut + 1);
}

FilePickResult file_pick_list(Screen& screen, const std::string& mask,
                              const PickListLayout& layout) {
    std::string prefix = platform::directory_prefix(mask);
    // A mask with nothing after its directory part shows every file.
    const std::string pattern =
        mask.substr(prefix.size()).empty() ? "*.*" : mask.substr(prefix.size());
    for (;;) {
        const auto listing = platform::list_directory(prefix);
        if (!listing)
            return {FilePickStatus::Failed, {}};
        std::vector<std::string> shown;
        std::vector<std::string> names;
        std::vector<bool> is_dir;
        const char sep = separator_of(prefix);
        shown.push_back(std::string("..") + sep);
        names.emplace_back("..");
        is_dir.push_back(true);
        for (const auto& e : *listing) {
            // Directories are listed whatever the pattern says; only files are filtered.
            if (!e.is_directory && !platform::match_dos_pattern(pattern, e.name))
                continue;
            shown.push_back(e.is_directory ? e.name + sep : e.name);
            names.push_back(e.name);
            is_dir.push_back(e.is_directory);
        }
        PickListLayout here = layout;
        if (here.title.empty())
            here.title = " " + (prefix.empty() ? std::string(".") : prefix) + pattern + " ";
        // The cursor starts on the first real entry rather than on "..", when there is one.
        const std::size_t first_file = shown.size() > 1 ? 1 : 0;
        const PickResult chosen = pick_list(screen, here, shown, static_cast<int>(first_file));
        if (!chosen.index)
            return {FilePickStatus::Escape, {}};
        const std::size_t i = *chosen.index;
        if (!is_dir[i])
            return {FilePickStatus::Picked, prefix + names[i]};
        prefix = enter_directory(prefix, names[i]);
    }
}

} // namespace tarv::kit
