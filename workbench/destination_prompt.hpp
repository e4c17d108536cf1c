#pragma once
// The destination of Extract and Move: asked for until it opens for appending, or Esc.

#include "kit/dialog_result.hpp"
#include "platform/text_stream.hpp"
#include "workbench/edit_context.hpp"

namespace tarv::workbench {

// On Accepted the destination is open in `out` and DEST= is written to the configuration.
kit::DialogResult destination_prompt(const EditContext& edit, platform::TextWriter& out);

} // namespace tarv::workbench
