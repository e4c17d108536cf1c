#pragma once
// The undo step a command keeps before it changes the index.

#include <optional>

#include "workbench/catalog/undo_history.hpp"
#include "workbench/session/edit_context.hpp"

namespace tarv::workbench {

struct StepBeforeChange {
    bool go_on = true;            // the change may be made
    std::optional<UndoStep> step; // the step that takes it back; none when it could not be kept
};

// Copies the index as it is now into the undo file. When that fails (a full disk) the user is
// told at once, before anything changes, and asked whether the change goes ahead without a way
// back; N (or Esc) gives the change up.
StepBeforeChange keep_undo_step(const EditContext& edit, bool reorders);

} // namespace tarv::workbench
