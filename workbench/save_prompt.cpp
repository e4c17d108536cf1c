#include <string>

#include "kit/key_input.hpp"
#include "workbench/commands.hpp"
#include "workbench/screen_services.hpp"

namespace tarv::workbench {

namespace {

enum class SaveAnswer { Yes, No, Escaped };

// The keys that answer, as key_letter gives them (upper case).
struct AnswerKey {
    char letter;
    SaveAnswer answer;
};
const AnswerKey kAnswerKeys[] = {
    {'Y', SaveAnswer::Yes},
    {'N', SaveAnswer::No},
    {kit::key_letter(kit::key::Esc), SaveAnswer::Escaped},
};

// Y, N or Esc, in either case; other keys are ignored.
SaveAnswer read_answer(kit::Screen& screen) {
    for (;;) {
        const char letter = kit::key_letter(kit::wait_key_value(screen));
        for (const AnswerKey& k : kAnswerKeys) {
            if (k.letter == letter)
                return k.answer;
        }
    }
}

} // namespace

kit::DialogResult save_prompt(const EditContext& edit) {
    if (edit.catalog.saved)
        return kit::DialogResult::Accepted;
    kit::Screen& screen = edit.frame.screen;
    const kit::WindowHandle w =
        open_message(screen, 3, 0, kit::border::Single, 0x71, 0x71,
                     edit.names.catalog.file_name + " not saved.  Save it now? (Y/N)");
    draw_shadow(screen);
    const SaveAnswer answer = read_answer(screen);
    screen.close_window(w);
    if (answer == SaveAnswer::Escaped)
        return kit::DialogResult::Escaped;
    // Y counts only once the catalog is saved: a Save left with Esc or one that failed goes back
    // to the menu with the changes still loaded.
    if (answer == SaveAnswer::Yes && file_save(edit) != CommandResult::Done)
        return kit::DialogResult::Escaped;
    return kit::DialogResult::Accepted;
}

bool exit_requested(const EditContext& edit) {
    return save_prompt(edit) != kit::DialogResult::Escaped;
}

} // namespace tarv::workbench
