#pragma once
// Delete, Extract and Move: fifteen commands run by one selection engine. They differ in what is
// done to a chosen entry, in how entries are chosen, and in what selects them.

#include "workbench/commands/commands.hpp"
#include "workbench/views/selection_run.hpp"

namespace tarv::workbench {

// Asks the command's prompts (search string or date, then the destination for Extract and Move)
// and runs the selection over the whole index. Esc at a prompt changes nothing.
CommandResult edit_entries(const EditContext& edit, PromptDefaults& prompts,
                           CriticalError& critical, const EditCommand& command);

} // namespace tarv::workbench
