#include <string>

#include "kit/key_input.hpp"
#include "workbench/commands.hpp"
#include "workbench/screen_services.hpp"

namespace tarv::workbench {

namespace {

// Y, N or Esc, upper-cased; other keys are ignored.
char read_answer(kit::Screen& screen) {
    for (;;) {
        const kit::Key key = kit::wait_key_value(screen);
        const char letter = kit::key_letter(key);
        if (letter == kit::key_letter(kit::key::Esc))
            return 0;
        if (letter == 'Y' || letter == 'N')
            return letter;
    }
}

} // namespace

CommandResult save_prompt(const EditContext& edit) {
    if (edit.catalog.saved)
        return CommandResult::Done;
    kit::Screen& screen = edit.frame.screen;
    const kit::WindowHandle w =
        open_message(screen, 3, 0, kit::border::Single, 0x71, 0x71,
                     edit.names.catalog.file_name + " not saved.  Save it now? (Y/N)");
    draw_shadow(screen);
    const char answer = read_answer(screen);
    screen.close_window(w);
    if (answer == 0)
        return CommandResult::Cancelled;
    if (answer == 'N') {
        CommandResult given_up;
        given_up.saved = CommandResult::Saved::Saved;
        return given_up;
    }
    // Y counts only once the catalog is saved: a Save left with Esc or one that failed goes back
    // to the menu with the changes still loaded.
    CommandResult saved = file_save(edit);
    if (saved.end != CommandResult::Done)
        saved.end = CommandResult::Cancelled;
    return saved;
}

} // namespace tarv::workbench
