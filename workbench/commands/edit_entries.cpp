/*
 * Runs Delete, Extract and Move. edit_entries first checks that the loaded catalog is unchanged on
 * disk, then asks for the selection and, for commands that append, a destination. For commands
 * that rewrite the index it keeps an undo step, and it then hands everything to run_selection.
 * When a Move has replaced the index, the destination's state before and after is attached to the
 * undo step so the Move can be taken back. Esc at a prompt, or an undo step that is not kept, ends
 * Cancelled.
 */
#include "workbench/commands/edit_entries.hpp"

#include <optional>

#include "platform/file_identity.hpp"
#include "workbench/catalog/catalog_state.hpp"
#include "workbench/commands/undo_step.hpp"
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
    // The mode comes from the command in every case; the criterion only decides what else is set.
    selection.mode = command.mode;
    switch (command.criterion) {
    case Criterion::None:
        // With no criterion, nothing but the mode is set.
        return selection;
    case Criterion::Search:
        if (search_string_prompt(screen, prompts.search) != kit::DialogResult::Accepted)
            return std::nullopt;
        selection.on = true;
        // The accepted string is read back from prompts.search, which the prompt was given to
        // fill.
        selection.search = prompts.search;
        return selection;
    case Criterion::Newer:
    case Criterion::Older: {
        // Newer and Older share one date prompt that differs only in direction, and exactly one of
        // newer and older ends up true.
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
    // This is reached only for a criterion outside the listed ones, which is treated like Esc.
    return std::nullopt;
}

// What a Move did to its destination, for the undo step that takes it back: what the file was
// before (`before`, taken once it was opened) and what the Move left.
MovedEntries moved_entries(const std::string& name, const DestinationFile& destination,
                           const std::optional<platform::FileIdentity>& before) {
    MovedEntries moved;
    moved.destination = name;
    moved.regular = destination.regular();
    moved.created = destination.created();
    moved.text_end = destination.text_end();
    moved.ctrl_z = destination.ctrl_z();
    // time_before is kept only for a file that existed before the Move and whose identity could be
    // read.
    if (before && !moved.created)
        moved.time_before =
            platform::FileTime{before->modified_seconds, before->modified_nanoseconds};
    // The identity is read by name after the Move, so it records what the Move left, for
    // comparison when it is undone.
    moved.after = platform::file_identity(name);
    return moved;
}

} // namespace

CommandResult edit_entries(const EditContext& edit, PromptDefaults& prompts,
                           CriticalError& critical, const EditCommand& command) {
    if (!edit.catalog.loaded)
        return CommandResult::Cancelled;
    WorkbenchReporter reporter(edit.frame, &edit.catalog);
    // A catalog changed on disk since it was indexed is reported, and the command fails before any
    // prompt.
    if (!catalog_unchanged(edit.names.catalog, edit.catalog, reporter))
        return CommandResult::Failed;
    std::optional<Selection> selection = prompt_selection(edit.frame.screen, prompts, command);
    if (!selection)
        return CommandResult::Cancelled;
    DestinationFile destination;
    // Extract and Move append to a destination; only Delete needs no destination prompt.
    const bool appends = command.operation != EditOperation::Delete;
    if (appends && destination_prompt(edit, destination) != kit::DialogResult::Accepted)
        return CommandResult::Cancelled;
    // Delete and Move write a new index: the one there now is kept to go back to.
    const bool changes_index = command.operation != EditOperation::Extract;
    StepBeforeChange kept;
    if (changes_index)
        kept = keep_undo_step(edit, false);
    if (!kept.go_on) {
        (void)destination.close(); // a destination the prompt made goes again
        return CommandResult::Cancelled;
    }
    const std::string& destination_name = edit.names.destination.full_name;
    // The destination's identity is read before the run, so the undo step can restore its earlier
    // time. Delete reads none.
    const std::optional<platform::FileIdentity> before =
        appends ? platform::file_identity(destination_name) : std::nullopt;
    // The selection is moved in, and only appending commands get the destination.
    CommandResult result = run_selection({edit, critical, command.operation, std::move(*selection),
                                          appends ? &destination : nullptr});
    // The kept step goes with the result whatever the run's outcome.
    result.undo_step = kept.step;
    // Only a Move that replaced the index records what it did to its destination.
    if (result.undo_step && command.operation == EditOperation::Move &&
        result.index == CommandResult::Index::Replaced)
        result.undo_step->moved = moved_entries(destination_name, destination, before);
    return result;
}

} // namespace tarv::workbench
