/*
 * Shows the program's name, version and date in a centred message window with a shadow, waits for
 * one key, then closes the window.
 */
#include <string>

#include "workbench/commands.hpp"
#include "workbench/screen_services.hpp"

namespace tarv::workbench {

void about(Workbench& wb) {
    const kit::WindowHandle w =
        open_message(wb, 15, 0, kit::border::Double, 0x70, 0x74, "        The Tarven        ");
    wb.screen.print_centred(2, 0x71, std::string("TARVEN v") + kVersion + " - " + kVersionDate);
    draw_shadow(wb.screen);
    wait_key(wb);
    wb.screen.close_window(w);
}

} // namespace tarv::workbench
