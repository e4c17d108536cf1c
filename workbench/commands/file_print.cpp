// Print: the dialog of page length and printer port, then the whole catalog sent to the port.

#include "common/text.hpp"
#include "kit/attributes.hpp"
#include "kit/form.hpp"
#include "workbench/catalog/catalog_printer.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/dialogs/file_pick.hpp"
#include "workbench/dialogs/prompts.hpp"
#include "workbench/session/config_file.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

// The dialog's two texts while they are edited: the page length as typed and the port name, both
// copied from the settings and, once accepted, written back to them.
struct PrintFields {
    std::string lines_text;
    std::string port;
};

// Every field starts at column 17, just after the labels "Lines per page:" and "Printer port:",
// and the rows 0 and 1 match those two label lines.
kit::FieldDef print_field(int row, std::string* buffer, const char* mask) {
    kit::FieldDef field;
    field.row = row;
    field.col = 17;
    field.buffer = buffer;
    field.mask = mask;
    return field;
}

// Edits the page length and the port; the fields change only when the form is accepted.
kit::DialogResult read_print_fields(kit::Screen& screen, PrintFields& fields) {
    const kit::OwnedWindow w =
        open_message(screen, 4, 0, kit::border::Single, kit::attribute::DialogBorder,
                     kit::attribute::DialogText, "Lines per page:      ");
    screen.write_text("\r\n Printer port:");
    draw_shadow(screen);
    screen.set_title(" PRINT ", {}, kit::attribute::DialogTitle);
    // The form edits a copy, so an Escape leaves the caller's fields exactly as they came in.
    PrintFields edited = fields;
    kit::Form form(screen, kit::attribute::FieldText, kit::attribute::FieldInput);
    form.add_field(print_field(0, &edited.lines_text, "%%%"));
    kit::FieldDef port = print_field(1, &edited.port, "UUU#");
    // The lambda holds the screen and the edited copy by reference; both outlive the form, because
    // read_with_caret returns before this function does.
    port.on_enter = [&screen, &edited](kit::Form& f) { port_pick_list(screen, f, edited.port); };
    form.add_field(port);
    const kit::DialogResult result = read_with_caret(screen, form);
    if (result == kit::DialogResult::Accepted)
        fields = edited;
    return result;
}

void take_print_fields(PrintFields fields, Settings& settings) {
    // The page length is trimmed before it is parsed, then padded back to three characters for the
    // configuration; for example, "60 " is trimmed to "60" and stored as " 60".
    std::string lines(trimmed(fields.lines_text));
    settings.lines_per_page = decimal_value(lines);
    right_justify(lines, 3, ' ');
    settings.lines_text = lines;
    // Trailing blanks from the fixed-width field are dropped, so "AB  " is stored as "AB".
    strip_trailing(fields.port, ' ');
    settings.port = fields.port;
}

} // namespace

CommandResult file_print(const EditContext& edit, CriticalError& critical) {
    // With no catalog loaded there is nothing to print, and the dialog is not shown.
    if (!edit.catalog.loaded)
        return CommandResult::Cancelled;
    kit::Screen& screen = edit.frame.screen;
    PrintFields fields{edit.settings.lines_text, edit.settings.port};
    if (read_print_fields(screen, fields) == kit::DialogResult::Escaped)
        return CommandResult::Cancelled;
    // The settings are taken and written before printing starts, so the configuration keeps the
    // new values even when printing then fails.
    take_print_fields(fields, edit.settings);
    WorkbenchReporter reporter(edit.frame, &edit.catalog);
    write_config(edit.names, edit.settings, reporter);

    // This is declared outside the job, so the message the callback opens lasts until
    // print_catalog returns.
    kit::OwnedWindow printing;
    const PrintJob job{
        edit.settings.port,
        edit.settings.lines_per_page,
        {edit.names.index.full_name, edit.names.catalog.full_name, edit.catalog.table, kWholeEntry,
         edit.catalog.identity},
        critical,
        reporter,
        [&] {
            // print_catalog decides when this runs; it shows "Printing..." and presents the screen
            // at once.
            printing = open_message(screen, 3, 0, kit::border::Single, kit::attribute::Working,
                                    kit::attribute::Working, " Printing... ");
            draw_shadow(screen);
            screen.present();
        },
    };
    const PrintEnd end = print_catalog(job);
    // Only PortFailed and FilesFailed count as Failed; every other end gives Done.
    return end == PrintEnd::PortFailed || end == PrintEnd::FilesFailed ? CommandResult::Failed
                                                                       : CommandResult::Done;
}

} // namespace tarv::workbench
