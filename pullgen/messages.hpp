#pragma once
// Every text pullgen writes to standard output.

#include <string_view>

// The exit statuses and the standard template's texts, shared with the other programs.
#include "common/template_file.hpp"

namespace tarv::pullgen {

inline constexpr std::string_view kVersion = "1.0";

inline constexpr std::string_view kUsage =
    "\n"
    "Format: PULLGEN [path]sourcefile [path]destfile\n"
    "\n"
    "If destfile is not specified, the source path and filename are\n"
    "used with an extension of .DL.\n"
    "\n"
    "The desfile file name is always forced to .DL and does not have\n"
    "to be specified.\n";

inline constexpr std::string_view kBuilding = "Building download file.";
inline constexpr std::string_view kNoEntries =
    "No entries found.  Not a standard format CIS catalog?";
// printf formats
inline constexpr const char* kCountsFormat =
    "%ld records input.\n%ld records rejected.\n%ld records output.\n";
inline constexpr const char* kBannerFormat = "\nPULLGEN.EXE v%s\n";
inline constexpr const char* kDestinationIsSourceFormat =
    "ERROR %s is the source catalog itself. Nothing converted.";

} // namespace tarv::pullgen
