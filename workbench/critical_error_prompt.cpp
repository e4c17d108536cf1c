#include "workbench/critical_error_prompt.hpp"

#include <optional>

#include "kit/message_window.hpp"

namespace tarv::workbench {

namespace {

// The keys that answer, in upper case.
struct ChoiceKey {
    char letter;
    PrinterChoice choice;
};
constexpr ChoiceKey kChoiceKeys[] = {{'A', PrinterChoice::Abort}, {'R', PrinterChoice::Retry}};

// The answer a key gives, if any.
std::optional<PrinterChoice> choice_of(kit::Key key) {
    if (key == kit::key::EndOfInput)
        return PrinterChoice::Abort;
    const char c = static_cast<char>(kit::key_char(key) & ~0x20);
    for (const ChoiceKey& k : kChoiceKeys) {
        if (k.letter == c)
            return k.choice;
    }
    return std::nullopt;
}

} // namespace

PrinterChoice critical_error_prompt(kit::Screen& screen, const std::string& port) {
    const kit::WindowHandle w = kit::message_window(screen, {4, 0, kit::border::Single, 0x4F, 0x4F},
                                                    port + " error. Not online? Out of paper?");
    screen.shadow(0x07);
    screen.print_centred(1, 0x4F, "A-Abort  R-Retry");
    std::optional<PrinterChoice> answer;
    while (!answer)
        answer = choice_of(screen.raw_key());
    screen.close_window(w);
    return *answer;
}

} // namespace tarv::workbench
