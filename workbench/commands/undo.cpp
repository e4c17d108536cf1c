// Undo: the last change of the index taken back, as far back as the last Open or Save.

#include <string>

#include "platform/binary_file.hpp"
#include "platform/file_ops.hpp"
#include "platform/name_resolver.hpp"
#include "workbench/catalog/file_copier.hpp"
#include "workbench/catalog/moved_entries.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/session/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

struct TakeBackText {
    TakeBack outcome;
    const char* text; // after the destination's name; nothing to say when empty
};

constexpr TakeBackText kTakeBackTexts[] = {
    {TakeBack::Done, ""},
    {TakeBack::Changed, " changed since the Move: it keeps the moved entries."},
    {TakeBack::Gone, " was removed since the Move."},
    {TakeBack::NotAFile, " cannot be cut back: it keeps the moved entries."},
    {TakeBack::Failed, " could not be cut back: it keeps the moved entries."},
};

// The moved entries out of the destination again; what the user is told when they stay there.
std::string take_back(const MovedEntries& moved) {
    const TakeBack outcome = take_back_moved(moved);
    for (const TakeBackText& t : kTakeBackTexts) {
        if (t.outcome == outcome && *t.text != '\0')
            return FileSpec::from_full_name(moved.destination).file_name + t.text;
    }
    return {};
}

// The index as the step kept it, through the work file. False when that failed (reported); the
// index is then as it was.
bool restore_index(const EditContext& edit, UndoHistory& history) {
    WorkbenchReporter reporter(edit.frame, &edit.catalog);
    const std::string& work = edit.names.work.full_name;
    platform::ScratchGuard guard;
    guard.arm(platform::resolve_name(work));
    if (!history.write_last(work)) {
        reporter.file_error(work, FileVerb::Write);
        platform::remove_file(work);
        return false;
    }
    if (!put_in_place(work, edit.names.index.full_name, reporter)) {
        platform::remove_file(work);
        return false;
    }
    guard.dismiss();
    return true;
}

} // namespace

CommandResult undo_change(const EditContext& edit) {
    const UndoStep* step = edit.catalog.undo.last();
    if (step == nullptr) {
        CommandResult nothing = CommandResult::Cancelled;
        nothing.notice = "Nothing to undo.";
        return nothing;
    }
    // The index first: should the destination then fail to be cut back, the moved entries are
    // in both files, never in neither.
    if (!restore_index(edit, edit.catalog.undo))
        return CommandResult::Failed;
    CommandResult result;
    result.undone = true;
    result.index =
        step->reordered ? CommandResult::Index::Reordered : CommandResult::Index::Replaced;
    result.entry_count = step->entry_total;
    result.saved = step->saved ? CommandResult::Saved::Saved : CommandResult::Saved::Unsaved;
    if (step->moved)
        result.notice = take_back(*step->moved);
    return result;
}

} // namespace tarv::workbench
