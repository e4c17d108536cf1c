#include "workbench/commands/edit_entries.hpp"

#include <optional>

#include "workbench/catalog/catalog_state.hpp"
#include "workbench/dialogs/destination_prompt.hpp"
#include "workbench/dialogs/prompts.hpp"
#include "workbench/session/workbench_reporter.hpp"
#include "workbench/views/selection_run.hpp"

namespace tarv::workbench {

namespace {

// The selection a command's criterion asks for; nothing after Esc at its prompt.
std::optional<Selection> prompt_selection(kit::Screen& screen, PromptDefaults& prompts,
                                          const EditCommand& command) {
    Selection selection;
    selection.mode = command.mode;
    switch (command.criterion) {
    case Criterion::None:
        return selection;
    case Criterion::Search:
        if (search_string_prompt(screen, prompts.search) != kit::DialogResult::Accepted)
            return std::nullopt;
        selection.on = true;
        selection.search = prompts.search;
        return selection;
    case Criterion::Newer:
    case Criterion::Older: {
        const bool newer = command.criterion == Criterion::Newer;
        const std::optional<long> limit = date_prompt(
            screen, newer ? DateDirection::Newer : DateDirection::Older, prompts.date_text);
        if (!limit)
            return std::nullopt;
        selection.on = true;
        selection.newer = newer;
        selection.older = !newer;
        selection.date_limit = *limit;
        return selection;
    }
    }
    return std::nullopt;
}

} // namespace

CommandResult edit_entries(const EditContext& edit, PromptDefaults& prompts,
                           CriticalError& critical, const EditCommand& command) {
    if (!edit.catalog.loaded)
        return CommandResult::Cancelled;
    WorkbenchReporter reporter(edit.frame, &edit.catalog);
    if (!catalog_unchanged(edit.names.catalog, edit.catalog, reporter))
        return CommandResult::Failed;
    std::optional<Selection> selection = prompt_selection(edit.frame.screen, prompts, command);
    if (!selection)
        return CommandResult::Cancelled;
    DestinationFile destination;
    const bool appends = command.operation != EditOperation::Delete;
    if (appends && destination_prompt(edit, destination) != kit::DialogResult::Accepted)
        return CommandResult::Cancelled;
    return run_selection({edit, critical, command.operation, std::move(*selection),
                          appends ? &destination : nullptr});
}

} // namespace tarv::workbench
