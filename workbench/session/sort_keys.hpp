#pragma once
// The Sort dialog's key fields and the sorter arguments built from them.

#include <array>
#include <string>
#include <vector>

namespace tarv::workbench {

// Four fields of a key letter and a direction (A, D or blank); they keep the last accepted
// choice for the whole run.
using SortKeyFields = std::array<std::string, 4>;

inline const SortKeyFields kInitialSortKeys = {"LA", "DD", "NA", "EA"};

// The sorter's key arguments: each field's column range and direction, up to the first field
// without a key (T, blank, or another letter), then the quiet switch. That field's direction
// goes with the switch: "NA TA CA DA" gives 1-6A /QA.
std::vector<std::string> sort_arguments(const SortKeyFields& fields);

// The arguments of the sort that brings duplicates together: name, extension and uploader,
// then size, then library from high to low.
std::vector<std::string> duplicate_sort_arguments();

} // namespace tarv::workbench
