/*
 * Shows the loaded catalog in the browse view with a default Selection; with no catalog loaded the
 * command is cancelled.
 */
#include "workbench/commands/commands.hpp"
#include "workbench/views/browse_view.hpp"

namespace tarv::workbench {

CommandResult view_browse(const ViewContext& view) {
    if (!view.catalog.loaded)
        return CommandResult::Cancelled;
    browse_view(view, Selection{});
    return CommandResult::Done;
}

} // namespace tarv::workbench
