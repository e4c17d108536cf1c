// View/Newer and View/Older: the entries dated after, or before, the date asked for.
#include <optional>

#include "workbench/commands/commands.hpp"
#include "workbench/dialogs/prompts.hpp"
#include "workbench/views/browse_view.hpp"

namespace tarv::workbench {

namespace {

// This is the shared body of View/Newer and View/Older. It asks for a date, then browses with a
// selection that has exactly one of newer or older set, bounded by that date.
CommandResult view_by_date(const ViewContext& view, PromptDefaults& prompts,
                           DateDirection direction) {
    if (!view.catalog.loaded)
        return CommandResult::Cancelled;
    const std::optional<long> limit = date_prompt(view.frame.screen, direction, prompts.date_text);
    // Esc at the date prompt cancels the command before the view opens.
    if (!limit)
        return CommandResult::Cancelled;
    Selection selection;
    selection.on = true;
    selection.newer = direction == DateDirection::Newer;
    selection.older = direction == DateDirection::Older;
    // The limit is the yyyymmdd value that date_prompt derives from the mmddyy text typed.
    selection.date_limit = *limit;
    browse_view(view, std::move(selection));
    return CommandResult::Done;
}

} // namespace

CommandResult view_newer(const ViewContext& view, PromptDefaults& prompts) {
    return view_by_date(view, prompts, DateDirection::Newer);
}

CommandResult view_older(const ViewContext& view, PromptDefaults& prompts) {
    return view_by_date(view, prompts, DateDirection::Older);
}

} // namespace tarv::workbench
