/*
 * Two dialogs that edit a FileSpec's path and file name through a one-window form bound directly
 * to the spec's strings. path_window serves the catalog. In save mode it adds a Y/N same-time row
 * and drops the file pick list from the name field. template_path_window does the same for the
 * template. Both rebuild the spec only after the form is accepted and return kEscape otherwise,
 * closing their window on either path.
 */
#include "workbench/path_window.hpp"

#include <string>

#include "kit/form.hpp"
#include "workbench/file_pick.hpp"
#include "workbench/screen_services.hpp"

namespace tarv::workbench {

namespace {

// The mask lengths, 32 for the path and 12 for the file name, are shared by both windows.
const std::string kPathMask(32, 'F');
const std::string kFileMask(12, 'F');

// Row and column are relative to the window, and typed text is upper-cased into the bound buffer.
kit::FieldDef name_field(int row, int col, std::string* buffer, const std::string& mask) {
    kit::FieldDef field;
    field.row = row;
    field.col = col;
    field.buffer = buffer;
    field.mask = mask;
    field.conversion = kit::Conversion::Upper;
    return field;
}

// The caret is shown only while the form reads. Any result other than Accepted counts as Esc.
int run_form(Workbench& wb, kit::Form& form) {
    wb.screen.show_caret();
    const kit::DialogResult result = form.read();
    wb.screen.hide_caret();
    return result == kit::DialogResult::Accepted ? 0 : kEscape;
}

} // namespace

int path_window(Workbench& wb, std::string_view title) {
    const bool save = wb.path_save_mode;
    // Height 7 instead of 6 makes room for the save-mode third row.
    const kit::WindowHandle w = wb.screen.open_window(
        {3, 16, save ? 7 : 6, 57, kit::border::Single, 0x71, 0x70});
    // A window that cannot be opened ends the program.
    if (w == 0)
        fatal_error_exit(wb, "Error opening file path/name window.");
    draw_shadow(wb.screen);
    wb.screen.set_title(title, {}, 0x74);
    FileSpec& catalog = wb.names.catalog;
    wb.screen.write_text(" Path: " + catalog.path + "\r\n File: " + catalog.file_name);
    if (save)
        wb.screen.write_text("\r\n Use same file time?");

    // Held as a one-character string because form fields edit strings. It is copied back to the
    // settings only after acceptance.
    std::string same_time(1, wb.settings.same_time);
    kit::Form form(wb.screen, 0x70, 0x1F);
    form.add_field(name_field(0, 7, &catalog.path, kPathMask));
    kit::FieldDef file = name_field(1, 7, &catalog.file_name, kFileMask);
    // The pick list opens only when choosing a file to open, not when saving.
    if (!save)
        file.on_enter = [&wb](kit::Form& f) { file_pick_list(wb, f); };
    form.add_field(file);
    if (save)
        form.add_field(name_field(2, 21, &same_time, "<YN>"));
    if (run_form(wb, form) != 0) {
        wb.screen.close_window(w);
        return kEscape;
    }
    // The emptiness check guards front().
    if (save && !same_time.empty())
        wb.settings.same_time = same_time.front();
    catalog.build();
    wb.screen.close_window(w);
    return 0;
}

int template_path_window(Workbench& wb) {
    const kit::WindowHandle w =
        wb.screen.open_window({3, 16, 6, 61, kit::border::Single, 0x71, 0x70});
    if (w == 0)
        fatal_error_exit(wb, "Error opening template path/name window.");
    draw_shadow(wb.screen);
    FileSpec& tpl = wb.names.template_file;
    // Both labels are 11 characters wide, which puts the fields at column 11.
    wb.screen.write_text(" Path:     " + tpl.path + "\r\n Template: " + tpl.file_name);
    kit::Form form(wb.screen, 0x70, 0x1F);
    form.add_field(name_field(0, 11, &tpl.path, kPathMask));
    kit::FieldDef file = name_field(1, 11, &tpl.file_name, kFileMask);
    file.on_enter = [&wb](kit::Form& f) { file_pick_list(wb, f); };
    form.add_field(file);
    if (run_form(wb, form) != 0) {
        wb.screen.close_window(w);
        return kEscape;
    }
    tpl.build();
    wb.screen.close_window(w);
    return 0;
}

} // namespace tarv::workbench
