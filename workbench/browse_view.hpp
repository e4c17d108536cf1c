#pragma once
#include "workbench/workbench.hpp"

namespace tarv::workbench {

// The full-screen view of the entries, one page at a time, under the selection in force.
void browse_view(Workbench& wb);

// Shows the current page in the active window, lines cut at its edge.
void show_entry_page(Workbench& wb);

} // namespace tarv::workbench
