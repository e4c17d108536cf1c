#include "workbench/run.hpp"

#include <cstdio>

#include "common/template_reader.hpp"
#include "kit/help_window.hpp"
#include "platform/environment.hpp"
#include "platform/file_ops.hpp"
#include "platform/path_search.hpp"
#include "platform/user_dirs.hpp"
#include "workbench/commands.hpp"
#include "workbench/config_file.hpp"
#include "workbench/main_menu.hpp"
#include "workbench/screen_services.hpp"
#include "workbench/status_line.hpp"
#include "workbench/switches.hpp"
#include "workbench/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

constexpr int kMinRows = 25;
constexpr int kMinCols = 80;
constexpr std::uint8_t kLightShade = 176;

void apply_switches(kit::Screen& screen, const std::vector<std::string>& args) {
    const Switches switches = parse_switches(args);
    screen.set_display_options({switches.monochrome, switches.plain_output});
    if (switches.monochrome)
        screen.set_visible_shape(kit::CaretShape::Block);
}

// Steps that name the files, read the configuration and the template. 0, or the status 1.
int start_up(Session& session, const StartOptions& options) {
    kit::Screen& screen = session.frame.screen;
    screen.set_text_attr(0x07);
    screen.clear_plain();
    apply_switches(screen, options.args);
    if (options.dirs.program.empty())
        fatal_error_exit(screen, "TARVEN.EXE not in current directory or path.");
    FileNames& names = session.names;
    names = name_files(options.dirs);
    WorkbenchReporter reporter(session.frame, nullptr);
    if (read_config(names, session.settings, reporter) != 0)
        return 1;
    platform::TextReader stream;
    if (!stream.open(names.template_file.full_name)) {
        reporter.file_error(names.template_file.full_name, FileVerb::Open);
        return 1;
    }
    if (read_template(stream, names.template_file.full_name, session.catalog.table, reporter) != 0)
        return 1;
    name_work_file(names);
    platform::remove_file(names.work.full_name);
    session.help.path = names.help.full_name;
    session.help.on_open = draw_shadow;
    kit::define_help(screen, session.help);
    session.help_defined = true;
    session.catalog.entry_count = 0;
    return 0;
}

// Below 80 x 25 the screen cannot hold the workbench: say so and wait until it is larger.
// False when the input ended first.
bool wait_for_screen_size(kit::Screen& screen) {
    while (screen.rows() < kMinRows || screen.cols() < kMinCols) {
        screen.close_all();
        screen.set_text_attr(0x07);
        screen.clear_plain();
        screen.plain_write("TARVEN needs a screen of at least 80 columns and 25 rows; this one has " +
                           std::to_string(screen.cols()) + " x " + std::to_string(screen.rows()) +
                           ".\nMake the window larger to go on.\n");
        screen.present();
        const kit::Event event = screen.backend().read_event(-1);
        if (event.is_key(kit::key::EndOfInput))
            return false;
    }
    return true;
}

void draw_background(Session& session) {
    Frame& frame = session.frame;
    kit::Screen& screen = frame.screen;
    frame.rows = screen.rows();
    frame.cols = screen.cols();
    screen.hide_caret();
    screen.set_fill(kLightShade);
    frame.background =
        screen.open_window({0, 0, frame.rows - 1, frame.cols - 1, kit::border::None, 0x17, 0x1F});
    screen.set_fill(' ');
    if (frame.background == 0)
        fatal_error_exit(screen, "Error opening background window.");
    kit::Window* background = screen.window(frame.background);
    background->put(frame.rows - 1, 0, std::string(static_cast<std::size_t>(frame.cols), ' '),
                    0x10);
    const std::string help = "F1 - HELP";
    background->put(frame.rows - 1, (frame.cols - static_cast<int>(help.size())) / 2, help, 0x17);
    StatusLine status(frame);
    status.show_entry_count(session.catalog.entry_count);
    status.show_catalog(session.catalog, session.names);
}

// The main loop: draws the screen and runs the menus until the program is to end.
void main_loop(Session& session) {
    kit::Screen& screen = session.frame.screen;
    for (;;) {
        if (!wait_for_screen_size(screen))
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
// the index deleted, the screen cleared unless a fatal message is to be read.
void exit_handler(Session& session, bool fatal) {
    kit::Screen& screen = session.frame.screen;
    if (session.help_defined)
        kit::remove_help(screen);
    session.critical.remove();
    screen.close_all();
    if (session.catalog.index_in_use) {
        platform::remove_file(session.names.index.full_name);
        session.catalog.index_guard.remove();
    }
    if (!fatal) {
        screen.set_text_attr(0x07);
        screen.clear_plain();
    }
    screen.show_caret();
    screen.present();
}

} // namespace

RunResult run_workbench(kit::Screen& screen, const StartOptions& options) {
    Session session(screen);
    RunResult result;
    try {
        result.status = start_up(session, options);
        if (result.status == 0)
            main_loop(session);
    } catch (const FatalExit& fatal) {
        result.status = 16;
        result.fatal_message = fatal.message;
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
    return dirs;
}

} // namespace tarv::workbench
