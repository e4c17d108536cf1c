/*
 * Two single-field prompts shown in message windows. read_one_field runs the form and closes the
 * window whatever the outcome, returning 0 on accept and 1 otherwise. The search prompt edits a
 * 40-character upper-cased string. The date prompt converts a six-character mmddyy entry into the
 * selection's date limit.
 */
#include "workbench/prompts.hpp"

#include "common/text.hpp"
#include "kit/form.hpp"
#include "workbench/screen_services.hpp"

namespace tarv::workbench {

namespace {

// Takes ownership of closing w, so callers must not close it again.
int read_one_field(Workbench& wb, kit::WindowHandle w, const kit::FieldDef& field) {
    kit::Form form(wb.screen, 0x70, 0x1F);
    form.add_field(field);
    wb.screen.show_caret();
    const kit::DialogResult result = form.read();
    wb.screen.hide_caret();
    wb.screen.close_window(w);
    return result == kit::DialogResult::Accepted ? 0 : 1;
}

} // namespace

int search_string_prompt(Workbench& wb) {
    const kit::WindowHandle w = open_message(wb, 4, 0, kit::border::Single, 0x71, 0x70,
                                             " Enter search string:                   ");
    kit::FieldDef field;
    field.row = 1;
    field.col = 1;
    field.buffer = &wb.selection.search;
    field.mask = std::string(40, '*');
    field.conversion = kit::Conversion::Upper;
    const int result = read_one_field(wb, w, field);
    // Runs even after Esc, trimming whatever the buffer holds.
    strip_trailing(wb.selection.search, ' ');
    return result;
}

int date_prompt(Workbench& wb) {
    // Cleared first so an escaped prompt leaves no limit.
    wb.selection.date_limit = 0;
    const kit::WindowHandle w =
        open_message(wb, 3, 0, kit::border::Single, 0x71, 0x70,
                     wb.selection.newer ? " Select after (mmddyy):       "
                                        : " Select before (mmddyy):       ");
    kit::FieldDef field;
    field.row = 0;
    field.col = 26;
    field.buffer = &wb.selection.date_text;
    field.mask = "######";
    if (read_one_field(wb, w, field) != 0)
        return 1;
    // Trailing spaces go before conversion, so a partly typed date is converted without its
    // padding.
    strip_trailing(wb.selection.date_text, ' ');
    wb.selection.date_limit = date_limit_from_text(wb.selection.date_text);
    return 0;
}

} // namespace tarv::workbench
