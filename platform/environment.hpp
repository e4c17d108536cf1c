#pragma once
#include <optional>
#include <string>

namespace tarv::platform {

// The value of an environment variable, or nothing when it is not set.
std::optional<std::string> get_env(const char* name);

} // namespace tarv::platform
