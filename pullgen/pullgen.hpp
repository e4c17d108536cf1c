#pragma once
// pullgen: turns a catalog into a download list, reading it with the standard template.

#include <cstdio>
#include <string>
#include <vector>

#include "common/file_spec.hpp"

namespace tarv::pullgen {

struct FileNames {
    FileSpec source;
    FileSpec destination;
};

// The source as given; the destination as given, or else the source, with the extension ".DL".
FileNames make_file_names(const std::string& source, const std::string* destination);

// Runs the program on its arguments (without the program name); writes its messages to `out`
// and returns the exit status. A run that would succeed but could not write all its messages
// to `out` ends with the file-error status.
int run(const std::vector<std::string>& args, std::FILE* out);

} // namespace tarv::pullgen
