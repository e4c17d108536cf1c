#pragma once
// Sorting the loaded catalog's index with the sorter, as the Sort dialog and duplicate removal
// do it.

#include <string>
#include <vector>

#include "workbench/edit_context.hpp"

namespace tarv::workbench {

// Shows "Sorting Index" while the sorter runs on the index with the key arguments. A sorter that
// cannot be started or fails is reported and leaves the index as it was; a sort that ran leaves
// changes for Save. True when the index was sorted.
bool sort_index(const EditContext& edit, const std::vector<std::string>& keys);

} // namespace tarv::workbench
