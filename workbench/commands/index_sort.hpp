#pragma once
// Sorting the loaded catalog's index with the sorter, as the Sort dialog and duplicate removal
// do it.

#include <string>
#include <vector>

#include "workbench/session/edit_context.hpp"

namespace tarv::workbench {

// Shows "Sorting Index" while the sorter runs on the index with the key arguments. The index is
// kept in the work file meanwhile: a sorter that fails, is killed, or leaves the index with fewer
// whole records than it had, has the index put back as it was. A sorter that cannot be started
// or fails is reported. True when the index was sorted; the caller says whether the new order is
// a change for Save.
bool sort_index(const EditContext& edit, const std::vector<std::string>& keys);

} // namespace tarv::workbench
