#include <cstdio>

#include "platform/child_process.hpp"
#include "workbench/commands.hpp"

namespace tarv::workbench {

void dos_shell(Workbench& wb) {
    wb.screen.close_all();
    wb.screen.set_text_attr(0x07);
    wb.screen.clear_plain();
    wb.screen.show_caret();
    // The shell gets the terminal itself; the line goes to it once the screen is handed over.
    wb.screen.suspend();
    std::fputs("Type EXIT to return to TARVEN.\n\n", stdout);
    std::fflush(stdout);
    const std::string shell = platform::command_interpreter();
    platform::run_and_wait({shell}, platform::ChildTerminal::Shared);
    wb.screen.resume();
}

} // namespace tarv::workbench
