/*
 * The path windows are forms whose Path and File fields edit the FileSpec's path and file name in
 * place, upper-cased. In open mode, Enter on the File field brings up the catalog pick list. In
 * save mode, a third field edits a one-character copy of the same-time setting. The template
 * window always attaches the template pick list. Only an Accepted result copies the setting back
 * and has the FileSpec build its name again. If a window cannot be opened, fatal_error_exit is
 * called.
 */
#include "workbench/dialogs/path_window.hpp"

#include <string>

#include "kit/attributes.hpp"
#include "kit/form.hpp"
#include "workbench/dialogs/file_pick.hpp"
#include "workbench/dialogs/prompts.hpp"
#include "workbench/session/screen_services.hpp"

namespace tarv::workbench {

namespace {

const std::string kPathMask(32, 'F');
const std::string kFileMask(12, 'F');

kit::FieldDef name_field(int row, int col, std::string* buffer, const std::string& mask) {
    kit::FieldDef field;
    field.row = row;
    field.col = col;
    field.buffer = buffer;
    field.mask = mask;
    field.conversion = kit::Conversion::Upper;
    return field;
}

} // namespace

kit::DialogResult path_window(Frame& frame, std::string_view title, PathMode mode,
                              FileSpec& catalog, char& same_time) {
    kit::Screen& screen = frame.screen;
    const bool save = mode == PathMode::Save;
    // Save mode needs one more row, for the same-time question.
    const kit::OwnedWindow w =
        kit::open_owned_window(screen, {3, 16, save ? 7 : 6, 57, kit::border::Single,
                                        kit::attribute::DialogBorder, kit::attribute::DialogText});
    if (!w.is_open())
        fatal_error_exit(screen, "Error opening file path/name window.");
    draw_shadow(screen);
    screen.set_title(title, {}, kit::attribute::DialogTitle);
    // Only the labels: the form draws the names in their fields, which scroll over long ones.
    screen.write_text(" Path:\r\n File:");
    if (save)
        screen.write_text("\r\n Use same file time?");

    // The setting is edited through a string copy; it reaches same_time only when the form is
    // accepted and the text is not empty, so Esc leaves the setting unchanged.
    std::string same_time_text(1, same_time);
    kit::Form form(screen, kit::attribute::FieldText, kit::attribute::FieldInput);
    // Field columns follow the labels written above: 7 after the six-character " Path:" and "
    // File:", and 21 after the 20-character same-time question.
    form.add_field(name_field(0, 7, &catalog.path, kPathMask));
    kit::FieldDef file = name_field(1, 7, &catalog.file_name, kFileMask);
    if (!save) {
        // The pick list writes into catalog directly, so a file picked here stays even if the
        // window is then escaped.
        file.on_enter = [&frame, &catalog](kit::Form& f) {
            file_pick_list(frame, f, PickKind::Catalogs, catalog);
        };
    }
    form.add_field(file);
    if (save)
        form.add_field(name_field(2, 21, &same_time_text, "<YN>"));
    const kit::DialogResult result = read_with_caret(screen, form);
    if (result == kit::DialogResult::Accepted) {
        if (save && !same_time_text.empty())
            same_time = same_time_text.front();
        // The name is built again only on Accepted, from whatever the fields and the pick list
        // left in path and file_name.
        catalog.build();
    }
    return result;
}

kit::DialogResult template_path_window(Frame& frame, FileSpec& template_file) {
    kit::Screen& screen = frame.screen;
    const kit::OwnedWindow w =
        kit::open_owned_window(screen, {3, 16, 6, 61, kit::border::Single,
                                        kit::attribute::DialogBorder, kit::attribute::DialogText});
    if (!w.is_open())
        fatal_error_exit(screen, "Error opening template path/name window.");
    draw_shadow(screen);
    screen.write_text(" Path:\r\n Template:");
    kit::Form form(screen, kit::attribute::FieldText, kit::attribute::FieldInput);
    // Column 11 follows the ten-character " Template:" label.
    form.add_field(name_field(0, 11, &template_file.path, kPathMask));
    kit::FieldDef file = name_field(1, 11, &template_file.file_name, kFileMask);
    file.on_enter = [&frame, &template_file](kit::Form& f) {
        file_pick_list(frame, f, PickKind::Templates, template_file);
    };
    form.add_field(file);
    const kit::DialogResult result = read_with_caret(screen, form);
    if (result == kit::DialogResult::Accepted)
        template_file.build();
    return result;
}

} // namespace tarv::workbench
