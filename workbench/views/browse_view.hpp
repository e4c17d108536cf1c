#pragma once
#include "workbench/catalog/selection.hpp"
#include "workbench/session/view_context.hpp"

namespace tarv::workbench {

// The full-screen view of the entries, one page at a time, under a selection (one that is not
// `on` shows every entry). T and B end the selection inside the view.
void browse_view(const ViewContext& view, Selection selection);

} // namespace tarv::workbench
