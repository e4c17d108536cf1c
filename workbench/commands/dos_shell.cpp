#include <cstdio>

#include "kit/attributes.hpp"
#include "platform/child_process.hpp"
#include "workbench/commands/commands.hpp"

namespace tarv::workbench {

void dos_shell(kit::Screen& screen) {
    screen.close_all();
    screen.set_text_attr(kit::attribute::Plain);
    screen.clear_plain();
    screen.show_caret();
    // The shell gets the terminal itself; the line goes to it once the screen is handed over.
    screen.suspend();
    std::fputs("Type exit to return to TARVEN.\n\n", stdout);
    std::fflush(stdout);
    const std::string shell = platform::command_interpreter();
    platform::run_and_wait({shell}, platform::ChildTerminal::Shared);
    screen.resume();
}

} // namespace tarv::workbench
