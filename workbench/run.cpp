#include "workbench/run.hpp"

#include <cstdio>

#include "common/template_reader.hpp"
#include "kit/attributes.hpp"
#include "kit/help_window.hpp"
#include "platform/environment.hpp"
#include "platform/file_ops.hpp"
#include "platform/path_search.hpp"
#include "platform/user_dirs.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/main_menu.hpp"
#include "workbench/session/config_file.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/switches.hpp"
#include "workbench/session/workbench_reporter.hpp"
#include "workbench/views/main_screen.hpp"

namespace tarv::workbench {

namespace {

void apply_switches(kit::Screen& screen, const std::vector<std::string>& args) {
    const Switches switches = parse_switches(args);
    screen.set_display_options({switches.monochrome, switches.plain_output});
    if (switches.monochrome)
        screen.set_visible_shape(kit::CaretShape::Block);
}

// Reads the template the configuration names. One that cannot be read gives way to the standard
// template, with a warning that says which file failed and where it is named; false when the
// standard template cannot be read either (reported).
bool read_start_template(FileNames& names, TemplateTable& table, Reporter& reporter) {
    platform::TextReader stream;
    const std::string& name = names.template_file.full_name;
    const bool standard = names.template_file.full_name == names.conversion_template.full_name;
    // Only a regular file is read: a FIFO would hold the start at its open, waiting for a writer.
    if (stream.open_regular(name) != platform::TextReader::OpenResult::Opened) {
        if (standard) {
            reporter.file_error(name, FileVerb::Open);
            return false;
        }
    } else if (read_template(stream, name, table, reporter) == TemplateRead::Complete) {
        return true;
    } else if (standard) {
        return false;
    }
    reporter.notice("Template " + name + " cannot be read (TPL= in " + names.config.full_name +
                    "). Using " + names.conversion_template.file_name + ".");
    names.template_file = names.conversion_template;
    table = TemplateTable{};
    return read_start_template(names, table, reporter);
}

// How start-up ended: ready for the main loop, or stopped (the program ends with status 1)
// after a configuration or a template that could not be read, which has been reported.
enum class StartUp { Ready, Stopped };

// Steps that name the files, read the configuration and the template.
StartUp start_up(Session& session, const StartOptions& options) {
    kit::Screen& screen = session.frame.screen;
    screen.set_text_attr(kit::attribute::Plain);
    screen.clear_plain();
    apply_switches(screen, options.args);
    if (options.dirs.program.empty())
        fatal_error_exit(screen, "TARVEN.EXE not in current directory or path.");
    FileNames& names = session.names;
    names = name_files(options.dirs);
    WorkbenchReporter reporter(session.frame, nullptr);
    if (read_config(names, session.settings, reporter) == ConfigRead::Failed)
        return StartUp::Stopped;
    if (!read_start_template(names, session.catalog.table, reporter))
        return StartUp::Stopped;
    name_work_file(names);
    // What a run killed without a chance to clean up left behind.
    platform::remove_file(names.work.full_name);
    platform::remove_file(names.undo.full_name);
    session.help.path = names.help.full_name;
    session.help.on_open = draw_shadow;
    kit::define_help(screen, session.help);
    session.help_defined = true;
    session.catalog.entry_count = 0;
    return StartUp::Ready;
}

// The main loop: draws the screen and runs the menus until the program is to end.
void main_loop(Session& session) {
    kit::Screen& screen = session.frame.screen;
    for (;;) {
        if (!wait_for_screen_size(session))
            return;
        draw_background(session);
        const std::unique_ptr<kit::Menu> menu = build_main_menu(session);
        const kit::MenuResult result = kit::run_menu(screen, *menu);
        switch (result.status) {
        case kit::MenuStatus::Escape:
            screen.close_window(session.frame.background);
            break;
        case kit::MenuStatus::CloseAll:
            dos_shell(screen);
            break;
        case kit::MenuStatus::Failed:
            fatal_error_exit(screen, "Menu processing error.");
        case kit::MenuStatus::Chosen:
        case kit::MenuStatus::InputEnded:
            return;
        }
    }
}

// Runs at every end: help and the device-error handler removed, streams and windows closed,
// the index and the undo steps deleted, the screen cleared unless a fatal message is to be read.
void exit_handler(Session& session, bool fatal) {
    kit::Screen& screen = session.frame.screen;
    if (session.help_defined)
        kit::remove_help(screen);
    session.critical.remove();
    screen.close_all();
    session.catalog.undo.clear();
    if (session.catalog.index_in_use) {
        platform::remove_file(session.names.index.full_name);
        session.catalog.index_guard.remove();
    }
    if (!fatal) {
        screen.set_text_attr(kit::attribute::Plain);
        screen.clear_plain();
    }
    screen.show_caret();
    screen.present();
}

// The screen follows the terminal's size for as long as the session lives.
class ResizeHookInstalled {
public:
    explicit ResizeHookInstalled(Session& session) : screen_(session.frame.screen) {
        screen_.set_resize_hook([&session](kit::Screen&) { return follow_screen_size(session); });
    }
    ~ResizeHookInstalled() { screen_.set_resize_hook({}); }
    ResizeHookInstalled(const ResizeHookInstalled&) = delete;
    ResizeHookInstalled& operator=(const ResizeHookInstalled&) = delete;

private:
    kit::Screen& screen_;
};

} // namespace

RunResult run_workbench(kit::Screen& screen, const StartOptions& options) {
    Session session(screen);
    const ResizeHookInstalled hook(session);
    RunResult result;
    try {
        if (start_up(session, options) == StartUp::Ready)
            main_loop(session);
        else
            result.status = 1;
    } catch (const FatalExit& fatal) {
        result.status = 16;
        result.fatal_message = fatal.message;
    } catch (const LeaveRequested&) {
        result.status = 0;
    }
    exit_handler(session, result.status == 16);
    return result;
}

StartDirectories host_directories() {
    StartDirectories dirs;
    dirs.program = platform::program_directory();
    dirs.writable = platform::directory_writable(dirs.program)
                        ? dirs.program
                        : platform::user_config_directory("tarven");
    if (dirs.writable.empty())
        dirs.writable = dirs.program;
    dirs.temp = platform::get_env("TEMP");
    if (const std::optional<std::string> current = platform::current_directory())
        dirs.current = *current + "/";
    return dirs;
}

} // namespace tarv::workbench
