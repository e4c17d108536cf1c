/*
 * Keeps the undo step before the index changes. If that fails, the user is asked whether to go on
 * without a way back; otherwise go_on keeps its default of true.
 */
#include "workbench/commands/undo_step.hpp"

#include "workbench/dialogs/yes_no_prompt.hpp"

namespace tarv::workbench {

StepBeforeChange keep_undo_step(const EditContext& edit, bool reorders) {
    StepBeforeChange kept;
    kept.step = edit.catalog.undo.keep(edit.names.index.full_name, edit.names.undo.full_name,
                                       {edit.catalog.entry_total, edit.catalog.saved}, reorders);
    // An empty step means keep() failed, so the answer to the prompt decides go_on.
    if (!kept.step) {
        kept.go_on =
            yes_no_prompt(edit.frame.screen, "Cannot write " + edit.names.undo.file_name +
                                                 ": this change could not be undone. Go on? (Y/N)");
    }
    return kept;
}

} // namespace tarv::workbench
