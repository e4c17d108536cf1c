// Delete duplicates: the index sorted so that copies of a file come together, the highest
// library first, and every copy after the first dropped.

#include <cstdio>
#include <string>

#include "kit/attributes.hpp"
#include "kit/key_input.hpp"
#include "platform/file_ops.hpp"
#include "workbench/catalog/duplicate_removal.hpp"
#include "workbench/catalog/file_copier.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/commands/index_sort.hpp"
#include "workbench/commands/undo_step.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/status_line.hpp"
#include "workbench/session/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

// The explanation and its Enter/Esc prompt; true on Enter.
bool confirmed(kit::Screen& screen) {
    // The window has an empty title; its text is written in after the shadow is drawn.
    const kit::OwnedWindow w =
        open_message(screen, 8, 37, kit::border::Single, kit::attribute::ExplanationBorder,
                     kit::attribute::DialogText, "");
    draw_shadow(screen);
    screen.write_text(
        "In order to drop duplicates, the\r\n index will be sorted by name/ext.\r\n"
        " Use Edit/Sort to reorder entries\r\n after duplicates are removed.");
    screen.print_centred(5, kit::attribute::DialogAccent, "ENTER - Continue     ESC - Quit");
    kit::Key key = kit::key::None;
    // Keys are read until Enter or one whose letter matches Esc's, and any other key is ignored.
    while (key != kit::key::Enter && kit::key_letter(key) != kit::key_letter(kit::key::Esc))
        key = kit::wait_key_value(screen);
    return key == kit::key::Enter;
}

std::string deleted_text(long deleted) {
    // The buffer holds the text with any long value. For example, 3 gives "3 entries deleted.".
    char text[48];
    std::snprintf(text, sizeof text, "%ld entries deleted.", deleted);
    return text;
}

} // namespace

// Without a loaded catalog or a confirmation, the result is Cancelled before anything changes.
// Past the undo step, every result carries that step for the menu.
CommandResult delete_duplicates(const EditContext& edit) {
    const LoadedCatalog& catalog = edit.catalog;
    if (!catalog.loaded)
        return CommandResult::Cancelled;
    kit::Screen& screen = edit.frame.screen;
    if (!confirmed(screen))
        return CommandResult::Cancelled;
    // The index is copied for undo before the sort. If that cannot be done, the command stops with
    // the index untouched.
    const StepBeforeChange kept = keep_undo_step(edit, false);
    if (!kept.go_on)
        return CommandResult::Cancelled;
    CommandResult result;
    result.undo_step = kept.step;
    // The new order alone is not offered for saving: only dropped entries are.
    if (!sort_index(edit, duplicate_sort_arguments())) {
        // A failed sort still returns the kept step with the Failed end.
        result.end = CommandResult::Failed;
        return result;
    }
    // The order is marked as changed right after the sort, so a later failure still tells the menu
    // the index was reordered.
    result.index = CommandResult::Index::Reordered;

    // The count on the status line goes down as copies are dropped.
    StatusLine status(edit.frame);
    // The count starts at the count in force and goes down by one through the callback for each
    // dropped copy.
    long shown = catalog.entry_count;
    WorkbenchReporter reporter(edit.frame, nullptr);
    const std::string& index = edit.names.index.full_name;
    const std::string& work = edit.names.work.full_name;
    kit::OwnedWindow w = open_message(screen, 3, 0, kit::border::Single, kit::attribute::Working,
                                      kit::attribute::Working, "Deleting Duplicates");
    draw_shadow(screen);
    const DropOutcome dropped =
        write_without_duplicates(index, work, reporter, [&] { status.show_entry_count(--shown); });
    if (dropped.result != DropResult::Done) {
        // The partial work file goes. The index stays sorted, and the count stays the catalog's
        // own.
        platform::remove_file(work);
        w.close();
        result.end = CommandResult::Failed;
        result.entry_count = catalog.entry_count;
        return result;
    }
    // If the work file cannot take the index's place, the program exits with a message.
    if (!put_in_place(work, index, reporter))
        fatal_error_exit(screen, "Unable to continue due to previous error.");
    w.close();
    result.index = CommandResult::Index::Replaced;
    // The saved flag changes only when some copy was dropped; a sort alone leaves it.
    if (dropped.deleted != 0)
        result.saved = CommandResult::Saved::Unsaved;
    // The new count is the entries kept. For example, 120 entries with 7 deleted give 113.
    result.entry_count = dropped.kept;
    result.notice = deleted_text(dropped.deleted);
    return result;
}

} // namespace tarv::workbench
