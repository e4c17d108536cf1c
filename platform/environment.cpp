/*
 * Copies an environment variable's value into an owned string; an unset variable gives nothing.
 */
#include "platform/environment.hpp"

#include <cstdlib>

namespace tarv::platform {

std::optional<std::string> get_env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

} // namespace tarv::platform
