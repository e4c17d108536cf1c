#pragma once
// The names a catalog scan works with, all in one directory: the catalog LIB.CAT, the index
// TARVIX.$ and the reject file TARVEN.REJ.

#include <string>

#include "workbench/catalog/file_names.hpp"

namespace tarv::test {

inline workbench::FileNames catalog_names(const std::string& dir) {
    workbench::FileNames names;
    names.catalog = FileSpec::from_full_name(dir + "/LIB.CAT");
    names.index = FileSpec::from_full_name(dir + "/TARVIX.$");
    names.reject = FileSpec::from_full_name(dir + "/TARVEN.REJ");
    return names;
}

} // namespace tarv::test
