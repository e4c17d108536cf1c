#include <string>

#include "kit/attributes.hpp"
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

kit::DialogResult save_prompt(const EditContext& edit) {
    if (edit.catalog.saved)
        return kit::DialogResult::Accepted;
    kit::Screen& screen = edit.frame.screen;
    kit::OwnedWindow w =
        open_message(screen, 3, 0, kit::border::Single, kit::attribute::DialogBorder,
                     kit::attribute::QuestionText,
                     edit.names.catalog.file_name + " not saved.  Save it now? (Y/N)");
    draw_shadow(screen);
    const char answer = read_answer(screen);
    w.close();
    if (answer == 0)
        return kit::DialogResult::Escaped;
    // Y counts only once the catalog is saved: a Save left with Esc or one that failed goes back
    // to the menu with the changes still loaded.
    if (answer == 'Y' && file_save(edit) != CommandResult::Done)
        return kit::DialogResult::Escaped;
    return kit::DialogResult::Accepted;
}

bool exit_requested(const EditContext& edit) {
    return save_prompt(edit) != kit::DialogResult::Escaped;
}

} // namespace tarv::workbench
