/*
 * View/Search edits the remembered search string and browses the entries that match it. If no
 * catalog is loaded, or the prompt ends other than Accepted, nothing is shown.
 */
#include "workbench/commands/commands.hpp"
#include "workbench/dialogs/prompts.hpp"
#include "workbench/views/browse_view.hpp"

namespace tarv::workbench {

CommandResult view_search(const ViewContext& view, PromptDefaults& prompts) {
    if (!view.catalog.loaded ||
        search_string_prompt(view.frame.screen, prompts.search) != kit::DialogResult::Accepted)
        return CommandResult::Cancelled;
    Selection selection;
    selection.on = true;
    selection.mode = SelectionMode::Matching;
    selection.search = prompts.search;
    browse_view(view, std::move(selection));
    return CommandResult::Done;
}

} // namespace tarv::workbench
