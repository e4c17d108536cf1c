#pragma once
// The destination of Extract and Move: asked for until it opens for appending, or Esc. None of
// the workbench's own files (the catalog, the index, ...) is taken: the pop-up says which it is
// and the prompt comes back.

#include "kit/dialog_result.hpp"
#include "workbench/catalog/destination_file.hpp"
#include "workbench/session/edit_context.hpp"

namespace tarv::workbench {

// On Accepted the destination is open in `out` and DEST= is written to the configuration.
kit::DialogResult destination_prompt(const EditContext& edit, DestinationFile& out);

} // namespace tarv::workbench
