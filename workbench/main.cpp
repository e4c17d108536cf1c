// tarven: the catalog workbench.

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "kit/curses_backend.hpp"
#include "kit/screen.hpp"
#include "platform/signals.hpp"
#include "workbench/run.hpp"

int main(int argc, char** argv) {
    tarv::platform::ignore_file_size_signal();
    // Ctrl-C must not lose unsaved changes: it is Esc here.
    auto opened = tarv::kit::CursesBackend::open(tarv::kit::CtrlC::ReadAsEsc);
    // A terminal that cannot be opened is reported on stderr with exit status 1, before any screen
    // exists.
    if (const auto* refused = std::get_if<tarv::kit::TerminalRefusal>(&opened)) {
        std::fprintf(stderr, "tarven: %s\n", refused->text().c_str());
        return 1;
    }
    auto& backend = std::get<std::unique_ptr<tarv::kit::CursesBackend>>(opened);
    tarv::kit::Screen screen(*backend);
    tarv::workbench::StartOptions options;
    // Skips argv[0] when there is one; an argc of 0 gives an empty argument list.
    options.args.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    options.dirs = tarv::workbench::host_directories();
    const tarv::workbench::RunResult result = tarv::workbench::run_workbench(screen, options);
    // The backend is closed before the fatal message is printed, so the message goes to the normal
    // terminal rather than onto the curses screen.
    backend->close();
    if (!result.fatal_message.empty())
        std::printf("%s\n", result.fatal_message.c_str());
    // The workbench's own status becomes the exit code.
    return result.status;
}
