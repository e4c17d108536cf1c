#pragma once
// Where a program may write its own files.

#include <string>

namespace tarv::platform {

// True when files can be created in the directory.
bool directory_writable(const std::string& dir);

// The per-user directory for a program's files: $XDG_CONFIG_HOME/<program>/, else
// ~/.config/<program>/, with a trailing '/'. Created (with its parents) when missing; empty
// when there is no home to put it in or it cannot be created.
std::string user_config_directory(const std::string& program);

} // namespace tarv::platform
