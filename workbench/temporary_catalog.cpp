/*
 * Picks a name next to the destination for a catalog being saved. The first choice is the
 * destination with its last character turned to '$'; after that come numbered '$' suffixes, each
 * checked against the source, the destination and existing files.
 */
#include "workbench/temporary_catalog.hpp"

#include "platform/file_ops.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::workbench {

namespace {

bool collides(const std::string& name, const std::string& source, const std::string& destination) {
    return platform::same_file(name, source) || platform::same_file(name, destination);
}

} // namespace

std::string temporary_catalog_name(const std::string& source, const std::string& destination) {
    std::string name = destination;
    if (!name.empty())
        name.back() = '$';
    if (!name.empty() && !collides(name, source, destination))
        return name;
    // With n = 0 the name is "LIB.CAT$", then "LIB.CAT$1" and so on up to "LIB.CAT$99".
    for (int n = 0; n < 100; ++n) {
        name = destination + "$" + (n == 0 ? "" : std::to_string(n));
        if (!collides(name, source, destination) && !platform::file_exists(name))
            return name;
    }
    // All hundred candidates are taken, so "$$" is used with no further check.
    return destination + "$$";
}

} // namespace tarv::workbench
