#include <string>

#include "kit/attributes.hpp"
#include "kit/key_input.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/session/screen_services.hpp"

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

CommandResult save_prompt(const EditContext& edit) {
    if (edit.catalog.saved)
        return CommandResult::Done;
    kit::Screen& screen = edit.frame.screen;
    kit::OwnedWindow w =
        open_message(screen, 3, 0, kit::border::Single, kit::attribute::DialogBorder,
                     kit::attribute::QuestionText,
                     edit.names.catalog.file_name + " not saved.  Save it now? (Y/N)");
    draw_shadow(screen);
    const SaveAnswer answer = read_answer(screen);
    w.close();
    if (answer == SaveAnswer::Escaped)
        return CommandResult::Cancelled;
    if (answer == SaveAnswer::No) {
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
