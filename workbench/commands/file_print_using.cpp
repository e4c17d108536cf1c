// Print using: every entry page written into the work file, which a command line of the
// user's choice then prints; the work file is deleted on every way out.

#include <optional>

#include "common/text.hpp"
#include "kit/attributes.hpp"
#include "kit/form.hpp"
#include "platform/binary_file.hpp"
#include "platform/child_process.hpp"
#include "platform/file_ops.hpp"
#include "platform/name_resolver.hpp"
#include "workbench/catalog/catalog_pages.hpp"
#include "workbench/catalog/pages_file.hpp"
#include "workbench/catalog/print_command_line.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/dialogs/prompts.hpp"
#include "workbench/session/config_file.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

const std::string kCommandMask(41, '*');

// Edits the print command; it changes only when the form is accepted.
kit::DialogResult read_print_command(kit::Screen& screen, std::string& command) {
    const kit::OwnedWindow w =
        open_message(screen, 7, 0, kit::border::Single, kit::attribute::DialogBorder,
                     kit::attribute::DialogText, "Enter DOS command to invoke your favorite");
    screen.print_at(1, 1, kit::attribute::DialogText, "print file utility below using %s in the");
    screen.print_at(2, 1, kit::attribute::DialogText, "place of a file name.  Do not use the DOS");
    screen.print_at(3, 1, kit::attribute::DialogText, "PRINT command or any other TSR program.");
    draw_shadow(screen);
    screen.set_title(" PRINT USING ", {}, kit::attribute::DialogTitle);
    std::string edited = command;
    kit::Form form(screen, kit::attribute::FieldText, kit::attribute::FieldInput);
    kit::FieldDef field;
    field.row = 4;
    field.col = 1;
    field.buffer = &edited;
    field.mask = kCommandMask;
    form.add_field(field);
    const kit::DialogResult result = read_with_caret(screen, form);
    if (result == kit::DialogResult::Accepted)
        command = std::string(trimmed(edited));
    return result;
}

// The work file while Print using needs it: deleted however the command ends, and also when a
// signal ends the program meanwhile.
class WorkFileGuard {
public:
    explicit WorkFileGuard(std::string host_path) : path_(std::move(host_path)) {
        on_signal_.arm(path_);
    }
    ~WorkFileGuard() {
        on_signal_.remove();
        platform::remove_file(path_);
    }
    WorkFileGuard(const WorkFileGuard&) = delete;
    WorkFileGuard& operator=(const WorkFileGuard&) = delete;

private:
    std::string path_;
    platform::ScratchGuard on_signal_;
};

// Every entry page into the work file, each row a line. False when anything failed (reported).
bool write_work_file(const EditContext& edit, Reporter& reporter) {
    return write_pages_file({edit.names.index.full_name, edit.names.catalog.full_name,
                             edit.catalog.table, kWholeEntry, edit.catalog.identity},
                            edit.names.work.full_name, reporter);
}

// The command runs on the terminal the workbench hands over, under a blank screen; the
// workbench's screen comes back as soon as it ends. How it ended, with its last line of error
// output.
platform::ChildEnd run_on_whole_screen(Frame& frame, const std::string& command_line) {
    kit::Screen& screen = frame.screen;
    platform::ChildEnd end;
    kit::OwnedWindow w =
        kit::open_owned_window(screen, {0, 0, frame.rows - 1, frame.cols - 1, kit::border::None,
                                        kit::attribute::Plain, kit::attribute::Plain});
    if (!w.is_open())
        fatal_error_exit(screen, "Error opening print using window.");
    {
        const kit::ScreenStateGuard keep(screen);
        screen.set_caret(0, 0);
        screen.show_caret();
        screen.present();
        screen.suspend();
        end = platform::run_command_line(command_line, platform::ChildTerminal::SharedErrorsKept);
        screen.resume();
    }
    w.close();
    screen.present();
    return end;
}

// What the user is told of a command that failed: nothing when it succeeded.
std::optional<std::string> failure_message(const platform::ChildEnd& end) {
    std::string message;
    switch (end.how) {
    case platform::ChildEnd::How::Exited:
        if (end.code == 0)
            return std::nullopt;
        message = "Print command failed (status " + std::to_string(end.code) + ")";
        break;
    case platform::ChildEnd::How::Signalled:
        message = "Print command failed (signal " + std::to_string(end.code) + ")";
        break;
    case platform::ChildEnd::How::NotStarted:
        return "Print command failed: the shell could not be started";
    }
    if (!end.last_error_line.empty())
        message += ": " + end.last_error_line;
    return message;
}

} // namespace

CommandResult file_print_using(const EditContext& edit) {
    if (!edit.catalog.loaded)
        return CommandResult::Cancelled;
    kit::Screen& screen = edit.frame.screen;
    if (read_print_command(screen, edit.settings.print_command) == kit::DialogResult::Escaped)
        return CommandResult::Cancelled;
    WorkbenchReporter reporter(edit.frame, &edit.catalog);
    write_config(edit.names, edit.settings, reporter);

    // The command is given the work file's name as it stands on disk.
    const std::string work_file = platform::resolve_name(edit.names.work.full_name);
    const std::string command_line = print_command_line(edit.settings.print_command, work_file);
    if (command_line.size() > platform::max_command_line_length()) {
        error_popup(screen, "Print command too long. Nothing printed.");
        return CommandResult::Failed;
    }
    std::optional<std::string> failed;
    {
        const WorkFileGuard guard(work_file);
        if (!write_work_file(edit, reporter))
            return CommandResult::Failed;
        failed = failure_message(run_on_whole_screen(edit.frame, command_line));
    }
    // Said once the work file is gone and the screen is back.
    if (failed) {
        error_popup(screen, *failed);
        return CommandResult::Failed;
    }
    return CommandResult::Done;
}

} // namespace tarv::workbench
