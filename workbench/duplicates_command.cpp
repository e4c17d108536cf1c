// Delete duplicates: the index sorted so that copies of a file come together, the highest
// library first, and every copy after the first dropped.

#include <cstdio>

#include "kit/attributes.hpp"
#include "kit/key_input.hpp"
#include "platform/file_ops.hpp"
#include "workbench/commands.hpp"
#include "workbench/duplicate_removal.hpp"
#include "workbench/file_copier.hpp"
#include "workbench/screen_services.hpp"
#include "workbench/sort_command.hpp"
#include "workbench/status_line.hpp"
#include "workbench/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

// The explanation and its Enter/Esc prompt; true on Enter.
bool confirmed(kit::Screen& screen) {
    // The window has an empty title; the explanation is written into it and the key row is printed
    // on its row 5.
    const kit::OwnedWindow w =
        open_message(screen, 8, 37, kit::border::Single, kit::attribute::ExplanationBorder,
                     kit::attribute::DialogText, "");
    draw_shadow(screen);
    screen.write_text(
        "In order to drop duplicates, the\r\n index will be sorted by name/ext.\r\n"
        " Use Edit/Sort to reorder entries\r\n after duplicates are removed.");
    screen.print_centred(5, kit::attribute::DialogAccent, "ENTER - Continue     ESC - Quit");
    kit::Key key = kit::key::None;
    // The None start value makes the first pass wait for a key. The loop ends on Enter or on any
    // key whose letter equals Esc's.
    while (key != kit::key::Enter && kit::key_letter(key) != kit::key_letter(kit::key::Esc))
        key = kit::wait_key_value(screen);
    return key == kit::key::Enter;
}

// Three dropped entries show "3 entries deleted."; 48 bytes hold any long's digits together with
// the text.
void show_deleted(kit::Screen& screen, long deleted) {
    char text[48];
    std::snprintf(text, sizeof text, "%ld entries deleted.", deleted);
    show_notice(screen, text);
}

} // namespace

CommandResult delete_duplicates(const EditContext& edit) {
    LoadedCatalog& catalog = edit.catalog;
    // Without a loaded catalog the command does nothing and reports Cancelled.
    if (!catalog.loaded)
        return CommandResult::Cancelled;
    kit::Screen& screen = edit.frame.screen;
    // The count is kept so it can be put back if dropping fails partway, because the drop callback
    // lowers entry_count once for each dropped record.
    const long count_before = catalog.entry_count;
    if (!confirmed(screen))
        return CommandResult::Cancelled;
    const bool saved_before = catalog.saved;
    if (!sort_index(edit, duplicate_sort_arguments()))
        return CommandResult::Failed;
    // The new order alone is not offered for saving: only dropped entries are.
    catalog.saved = saved_before;

    StatusLine status(edit.frame);
    WorkbenchReporter reporter(edit.frame, &catalog);
    const std::string& index = edit.names.index.full_name;
    const std::string& work = edit.names.work.full_name;
    kit::OwnedWindow w = open_message(screen, 3, 0, kit::border::Single, kit::attribute::Working,
                                      kit::attribute::Working, "Deleting Duplicates");
    draw_shadow(screen);
    // The status line counts down as records are dropped: 120 entries with 5 copies end up showing
    // 115.
    const DropOutcome dropped = write_without_duplicates(
        index, work, reporter, [&] { status.show_entry_count(--catalog.entry_count); });
    // On failure the partial work file is removed and the index is left as sorted. The count and
    // the status line go back to their values from before the command.
    if (dropped.result != DropResult::Done) {
        platform::remove_file(work);
        w.close();
        catalog.entry_count = count_before;
        status.show_entry_count(count_before);
        return CommandResult::Failed;
    }
    // If the work file cannot be put over the index after a successful drop, the program ends
    // through the fatal exit instead of returning.
    if (!put_in_place(work, index, reporter))
        fatal_error_exit(screen, "Unable to continue due to previous error.");
    w.close();
    // Only dropped entries make the catalog unsaved. When nothing was dropped, the saved flag
    // keeps the value it had before the sort.
    if (dropped.deleted != 0)
        catalog.saved = false;
    // Both the current count and the total become the number of records kept.
    catalog.entry_count = dropped.kept;
    catalog.entry_total = dropped.kept;
    status.show_entry_count(catalog.entry_count);
    show_deleted(screen, dropped.deleted);
    // An index with no entries left counts as no catalog loaded.
    if (catalog.entry_count == 0)
        catalog.loaded = false;
    return CommandResult::Done;
}

} // namespace tarv::workbench
