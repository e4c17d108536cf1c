/*
 * Shows the port's error message with a shadow and the A-Abort/R-Retry choice, then reads raw keys
 * until A or R arrives; end of input counts as Abort.
 */
#include "workbench/critical_error_prompt.hpp"

#include "kit/attributes.hpp"
#include "kit/message_window.hpp"
#include "kit/owned_window.hpp"

namespace tarv::workbench {

char critical_error_prompt(kit::Screen& screen, const std::string& port) {
    const kit::OwnedWindow w(
        screen, kit::message_window(screen,
                                    {4, 0, kit::border::Single, kit::attribute::DeviceError,
                                     kit::attribute::DeviceError},
                                    port + " error. Not online? Out of paper?"));
    screen.shadow(kit::attribute::Shadow);
    screen.print_centred(1, kit::attribute::DeviceError, "A-Abort  R-Retry");
    char answer = 0;
    while (answer == 0) {
        const kit::Key key = screen.raw_key();
        if (key == kit::key::EndOfInput) {
            answer = 'A';
            break;
        }
        // Clearing bit 0x20 maps lower-case letters to upper case, so "a" and "r" are accepted
        // too. Any other key leaves answer at 0 and the loop goes on.
        const char c = static_cast<char>(kit::key_char(key) & ~0x20);
        if (c == 'A' || c == 'R')
            answer = c;
    }
    return answer;
}

} // namespace tarv::workbench
