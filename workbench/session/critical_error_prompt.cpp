/*
 * Shows a printer-error window naming the port, with a shadow and a centred A/R hint. It then
 * reads raw keys until one of them maps to a choice.
 */
#include "workbench/session/critical_error_prompt.hpp"

#include <optional>

#include "kit/attributes.hpp"
#include "kit/message_window.hpp"
#include "kit/owned_window.hpp"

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
    // End of input aborts, so the prompt ends when no more keys can come.
    if (key == kit::key::EndOfInput)
        return PrinterChoice::Abort;
    // Clearing bit 5 upper-cases ASCII letters: 'r' (0x72) becomes 'R' (0x52). Other keys simply
    // fail to match.
    const char c = static_cast<char>(kit::key_char(key) & ~0x20);
    for (const ChoiceKey& k : kChoiceKeys) {
        if (k.letter == c)
            return k.choice;
    }
    return std::nullopt;
}

} // namespace

PrinterChoice critical_error_prompt(kit::Screen& screen, const std::string& port) {
    const kit::OwnedWindow w(
        screen, kit::message_window(screen,
                                    {4, 0, kit::border::Single, kit::attribute::DeviceError,
                                     kit::attribute::DeviceError},
                                    port + " error. Not online? Out of paper?"));
    screen.shadow(kit::attribute::Shadow);
    screen.print_centred(1, kit::attribute::DeviceError, "A-Abort  R-Retry");
    std::optional<PrinterChoice> answer;
    // Keys that give no choice are read past without any response.
    while (!answer)
        answer = choice_of(screen.raw_key());
    return *answer;
}

} // namespace tarv::workbench
