#pragma once
// The name a catalog is saved under before it takes the destination's place.

#include <string>

namespace tarv::workbench {

// The destination with its last character replaced by '$' (LIB.CAT gives LIB.CA$). When that is
// the source's or the destination's own file, another name beside the destination that names no
// existing file: the destination with "$", then "$1" ... "$99" added.
std::string temporary_catalog_name(const std::string& source, const std::string& destination);

} // namespace tarv::workbench
