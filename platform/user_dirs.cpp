/*
 * Checks whether a directory accepts new files, and finds or creates the per-user configuration
 * directory for a program from the environment.
 */
#include "platform/user_dirs.hpp"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/environment.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::platform {

bool directory_writable(const std::string& dir) {
    // An empty name means the current directory. The name passes through resolve_name before
    // access() asks for write and search permission, which are both needed to create entries.
    const std::string host = resolve_name(dir.empty() ? "." : dir);
    return ::access(host.c_str(), W_OK | X_OK) == 0;
}

std::string user_config_directory(const std::string& program) {
    std::string base;
    // XDG_CONFIG_HOME wins only when it is set and non-empty; an empty value falls through to
    // HOME.
    if (auto xdg = get_env("XDG_CONFIG_HOME"); xdg && !xdg->empty())
        base = *xdg;
    else if (auto home = get_env("HOME"); home && !home->empty())
        base = *home + "/.config";
    else
        return {};
    const std::string dir = base + "/" + program;
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // A creation error, or a path that is not a directory afterwards, gives the empty string.
    if (error || !std::filesystem::is_directory(dir, error))
        return {};
    return dir + "/";
}

} // namespace tarv::platform
