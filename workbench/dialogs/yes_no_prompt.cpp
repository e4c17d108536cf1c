/*
 * Shows the question in a shadowed window and waits for a key: Y gives true; N, Esc or end of
 * input give false; every other key is ignored.
 */
#include "workbench/dialogs/yes_no_prompt.hpp"

#include "kit/attributes.hpp"
#include "kit/key_input.hpp"
#include "workbench/session/screen_services.hpp"

namespace tarv::workbench {

bool yes_no_prompt(kit::Screen& screen, std::string_view question) {
    const kit::OwnedWindow w =
        open_message(screen, 3, 0, kit::border::Single, kit::attribute::DialogBorder,
                     kit::attribute::QuestionText, question);
    draw_shadow(screen);
    for (;;) {
        const kit::Key key = kit::wait_key_value(screen);
        if (key == kit::key::EndOfInput || key == kit::key::Esc)
            return false;
        // key_letter decides which keys count as Y or N; any other letter keeps the loop waiting.
        const char letter = kit::key_letter(key);
        if (letter == 'Y' || letter == 'N')
            return letter == 'Y';
    }
}

} // namespace tarv::workbench
