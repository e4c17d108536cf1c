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
#include "workbench/switches.hpp"
#include "workbench/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

constexpr int kMinRows = 25;
constexpr int kMinCols = 80;
constexpr std::uint8_t kLightShade = 176;

void apply_switches(Workbench& wb, const std::vector<std::string>& args) {
    const Switches switches = parse_switches(args);
    wb.screen.set_display_options({switches.monochrome, switches.plain_output});
    if (switches.monochrome)
        wb.screen.set_visible_shape(kit::CaretShape::Block);
}

// Steps that name the files, read the configuration and the template. 0, or the status 1.
int start_up(Workbench& wb, const StartOptions& options) {
    wb.screen.set_text_attr(0x07);
    wb.screen.clear_plain();
    apply_switches(wb, options.args);
    if (options.dirs.program.empty())
        fatal_error_exit(wb, "TARVEN.EXE not in current directory or path.");
    wb.names = name_files(options.dirs);
    WorkbenchReporter reporter(wb);
    if (read_config(wb.names, wb.settings, reporter) != 0)
        return 1;
    platform::TextReader stream;
    if (!stream.open(wb.names.template_file.full_name)) {
        reporter.file_error(wb.names.template_file.full_name, "open");
        return 1;
    }
    if (read_template(stream, wb.names.template_file.full_name, wb.table, reporter) != 0)
        return 1;
    name_work_file(wb.names);
    platform::remove_file(wb.names.work.full_name);
    wb.help.path = wb.names.help.full_name;
    wb.help.on_open = draw_shadow;
    kit::define_help(wb.screen, wb.help);
    wb.help_defined = true;
    wb.entry_count = 0;
    return 0;
}

// Below 80 x 25 the screen cannot hold the workbench: say so and wait until it is larger.
// False when the input ended first.
bool wait_for_screen_size(Workbench& wb) {
    kit::Screen& screen = wb.screen;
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

void draw_background(Workbench& wb) {
    kit::Screen& screen = wb.screen;
    wb.rows = screen.rows();
    wb.cols = screen.cols();
    screen.hide_caret();
    screen.set_fill(kLightShade);
    wb.background =
        screen.open_window({0, 0, wb.rows - 1, wb.cols - 1, kit::border::None, 0x17, 0x1F});
    screen.set_fill(' ');
    if (wb.background == 0)
        fatal_error_exit(wb, "Error opening background window.");
    kit::Window* background = screen.window(wb.background);
    background->put(wb.rows - 1, 0, std::string(static_cast<std::size_t>(wb.cols), ' '), 0x10);
    const std::string help = "F1 - HELP";
    background->put(wb.rows - 1, (wb.cols - static_cast<int>(help.size())) / 2, help, 0x17);
    show_entry_count(wb);
    show_catalog_name(wb);
    wb.selection.on = false;
}

// The main loop: draws the screen and runs the menus until the program is to end.
void main_loop(Workbench& wb) {
    for (;;) {
        if (!wait_for_screen_size(wb))
            return;
        draw_background(wb);
        const std::unique_ptr<kit::Menu> menu = build_main_menu(wb);
        const kit::MenuResult result = kit::run_menu(wb.screen, *menu);
        switch (result.status) {
        case kit::MenuStatus::Escape:
            wb.screen.close_window(wb.background);
            break;
        case kit::MenuStatus::CloseAll:
            dos_shell(wb);
            break;
        case kit::MenuStatus::Failed:
            fatal_error_exit(wb, "Menu processing error.");
        case kit::MenuStatus::Chosen:
        case kit::MenuStatus::InputEnded:
            return;
        }
    }
}

// Runs at every end: help and the device-error handler removed, streams and windows closed,
// the index deleted, the screen cleared unless a fatal message is to be read.
void exit_handler(Workbench& wb, bool fatal) {
    if (wb.help_defined)
        kit::remove_help(wb.screen);
    wb.critical.remove();
    wb.index.close();
    wb.catalog.close();
    wb.screen.close_all();
    if (wb.index_in_use) {
        platform::remove_file(wb.names.index.full_name);
        wb.index_guard.remove();
    }
    if (!fatal) {
        wb.screen.set_text_attr(0x07);
        wb.screen.clear_plain();
    }
    wb.screen.show_caret();
    wb.screen.present();
}

} // namespace

RunResult run_workbench(kit::Screen& screen, const StartOptions& options) {
    Workbench wb(screen);
    RunResult result;
    try {
        result.status = start_up(wb, options);
        if (result.status == 0)
            main_loop(wb);
    } catch (const FatalExit& fatal) {
        result.status = 16;
        result.fatal_message = fatal.message;
    }
    exit_handler(wb, result.status == 16);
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
