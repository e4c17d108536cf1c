/*
 * Shows the About box: a double-bordered window with the program's name and release line centred
 * in it and a shadow beneath, held until a key is pressed.
 */
#include <string>

#include "kit/attributes.hpp"
#include "kit/key_input.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/session/screen_services.hpp"

namespace tarv::workbench {

namespace {

constexpr const char* kVersion = "1.3";
constexpr const char* kVersionDate = "February, 1993";

} // namespace

void about(kit::Screen& screen) {
    const kit::OwnedWindow w =
        open_message(screen, 15, 0, kit::border::Double, kit::attribute::AboutBorder,
                     kit::attribute::AboutText, "        The Tarven        ");
    screen.print_centred(2, kit::attribute::DialogAccent,
                         std::string("TARVEN v") + kVersion + " - " + kVersionDate);
    draw_shadow(screen);
    // Any key ends the box, and the key's value is not used.
    kit::wait_key_value(screen);
}

} // namespace tarv::workbench
