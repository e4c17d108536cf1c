// The Sort dialog: up to four keys chosen by letter, and the index sorted by them.

#include "kit/attributes.hpp"
#include "kit/form.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/commands/index_sort.hpp"
#include "workbench/commands/undo_step.hpp"
#include "workbench/dialogs/prompts.hpp"
#include "workbench/session/screen_services.hpp"

namespace tarv::workbench {

namespace {

// The letters listed here are the ones the key fields accept, each followed by A or D.
constexpr const char* kSortText =
    "Select up to four sort keys followed by  A (Ascending) or D (Descending):\r\n\r\n"
    "    N - File name\r\n    E - File extension\r\n    D - Upload date\r\n"
    "    I - Uploader ID\r\n    L - Library number\r\n    F - File type\r\n"
    "    C - Download count\r\n    S - File size\r\n\r\n";
// The keys are drawn on a row below the text's last line.
constexpr int kKeyRow = 12;
// Each key is two characters with one blank between keys: the line drawn at column 0 is " NA DD
// ...", which puts the keys at columns 1, 4, 7 and 10.
constexpr int kKeyColumns[] = {1, 4, 7, 10};

// Edits the four key fields; they change only when the form is accepted.
kit::DialogResult read_key_fields(kit::Screen& screen, SortKeyFields& keys) {
    SortKeyFields edited = keys;
    // Draws the current keys where the fields lie, before the form takes them over.
    screen.print_at(kKeyRow, 0, kit::attribute::FieldText,
                    " " + edited[0] + " " + edited[1] + " " + edited[2] + " " + edited[3]);
    kit::Form form(screen, kit::attribute::FieldText, kit::attribute::FieldInput);
    for (std::size_t i = 0; i < edited.size(); ++i) {
        kit::FieldDef field;
        field.row = kKeyRow;
        field.col = kKeyColumns[i];
        field.buffer = &edited[i];
        // Only the first key's letter sets lack a blank, so keys two to four can be left empty.
        field.mask = i == 0 ? "<NDLCSEIFT><AD>" : "<NDLCSEIFT ><AD >";
        field.conversion = kit::Conversion::Upper;
        form.add_field(field);
    }
    const kit::DialogResult result = read_with_caret(screen, form);
    if (result == kit::DialogResult::Accepted) {
        // A shortened key is padded back to two characters, so "N" becomes "N ", and the columns
        // stay aligned the next time they are drawn.
        for (std::string& key : edited)
            key.resize(2, ' ');
        keys = edited;
    }
    return result;
}

} // namespace

CommandResult sort_catalog(const EditContext& edit, SortKeyFields& keys) {
    if (!edit.catalog.loaded)
        return CommandResult::Cancelled;
    kit::Screen& screen = edit.frame.screen;
    const kit::OwnedWindow w =
        open_message(screen, 15, 43, kit::border::Single, kit::attribute::DialogBorder,
                     kit::attribute::DialogText, "");
    draw_shadow(screen);
    screen.set_title(" SORT CATALOG ", {}, kit::attribute::DialogTitle);
    screen.write_text(kSortText);
    const kit::DialogResult read = read_key_fields(screen, keys);
    if (read == kit::DialogResult::Escaped)
        return CommandResult::Cancelled;
    // The undo step is kept before the index is touched; when keep_undo_step says not to go on,
    // the command ends as Cancelled.
    const StepBeforeChange kept = keep_undo_step(edit, true);
    if (!kept.go_on)
        return CommandResult::Cancelled;
    CommandResult result;
    // The step is handed back even when the sort then fails.
    result.undo_step = kept.step;
    // sort_index reports its own failures and puts the index back, so the index state is left
    // unchanged here.
    if (!sort_index(edit, sort_arguments(keys))) {
        result.end = CommandResult::Failed;
        return result;
    }
    // The new order is a change Save keeps.
    result.index = CommandResult::Index::Reordered;
    result.saved = CommandResult::Saved::Unsaved;
    return result;
}

} // namespace tarv::workbench
