#pragma once
// The names a catalog scan works with, all in one directory: the catalog LIB.CAT, the index
// TARVIX.$ and the reject file TARVEN.REJ; and the records of an index file.

#include <string>
#include <string_view>
#include <vector>

#include "workbench/catalog/file_names.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace tarv::test {

inline workbench::FileNames catalog_names(const std::string& dir) {
    workbench::FileNames names;
    names.catalog = FileSpec::from_full_name(dir + "/LIB.CAT");
    names.index = FileSpec::from_full_name(dir + "/TARVIX.$");
    names.reject = FileSpec::from_full_name(dir + "/TARVEN.REJ");
    return names;
}

// An index file's whole records, each with its line end (a short piece at the end is left out).
inline std::vector<std::string> index_records(std::string_view bytes) {
    std::vector<std::string> records;
    for (std::size_t at = 0; at + workbench::kIndexRecordBytes <= bytes.size();
         at += workbench::kIndexRecordBytes)
        records.emplace_back(bytes.substr(at, workbench::kIndexRecordBytes));
    return records;
}

} // namespace tarv::test
