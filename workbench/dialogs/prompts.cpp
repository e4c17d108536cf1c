/*
 * Shared prompt plumbing. read_with_caret shows the caret for a single form read and restores the
 * screen state afterwards. read_one_field wraps one field in a form and closes its window once the
 * read ends. The search and date prompts are built on these two. The date field is checked with
 * valid_mmddyy, and a refused entry shows date_refusal's reason.
 */
#include "workbench/dialogs/prompts.hpp"

#include <utility>

#include "common/calendar.hpp"
#include "common/text.hpp"
#include "kit/attributes.hpp"
#include "kit/form.hpp"
#include "workbench/catalog/selection.hpp"
#include "workbench/session/screen_services.hpp"

namespace tarv::workbench {

namespace {

// Why a date typed as mmddyy is refused.
std::string date_refusal(const std::string& text) {
    // Example: "0230  " trims to four characters and gets the six-digits message, as does any
    // blank inside. "023093" has six digits, so it reads "02/30/93 is not a date".
    const std::string_view typed = strip_trailing(std::string_view(text), ' ');
    if (typed.size() != 6 || typed.find(' ') != std::string_view::npos)
        return "Type six digits: mmddyy";
    return std::string(typed.substr(0, 2)) + "/" + std::string(typed.substr(2, 2)) + "/" +
           std::string(typed.substr(4, 2)) + " is not a date";
}

} // namespace

kit::DialogResult read_with_caret(kit::Screen& screen, kit::Form& form) {
    // The guard puts the caret and screen state back when the read returns, however the form
    // ended.
    const kit::ScreenStateGuard keep(screen);
    screen.show_caret();
    return form.read();
}

kit::DialogResult read_one_field(kit::Screen& screen, kit::OwnedWindow window,
                                 const kit::FieldDef& field) {
    kit::Form form(screen, kit::attribute::FieldText, kit::attribute::FieldInput);
    form.add_field(field);
    const kit::DialogResult result = read_with_caret(screen, form);
    // The window is closed after the read whatever its result, so the caller never has to close
    // it.
    window.close();
    return result;
}

kit::FieldDef text_prompt_field(std::string& text) {
    kit::FieldDef field;
    field.row = 1;
    field.col = 1;
    field.buffer = &text;
    field.mask = std::string(40, '*');
    field.conversion = kit::Conversion::Upper;
    return field;
}

kit::DialogResult search_string_prompt(kit::Screen& screen, std::string& search) {
    kit::OwnedWindow w =
        open_message(screen, 4, 0, kit::border::Single, kit::attribute::DialogBorder,
                     kit::attribute::DialogText, " Enter search string:                   ");
    const kit::DialogResult result =
        read_one_field(screen, std::move(w), text_prompt_field(search));
    // Trailing blanks left by the fixed-width field are stripped even after Esc, so the search
    // string is trimmed either way.
    strip_trailing(search, ' ');
    return result;
}

std::optional<long> date_prompt(kit::Screen& screen, DateDirection direction,
                                std::string& date_text) {
    kit::OwnedWindow w = open_message(
        screen, 3, 0, kit::border::Single, kit::attribute::DialogBorder, kit::attribute::DialogText,
        direction == DateDirection::Newer ? " Select after (mmddyy):       "
                                          : " Select before (mmddyy):       ");
    kit::FieldDef field;
    field.row = 0;
    field.col = 26;
    field.buffer = &date_text;
    // The message text is padded so that column 26 sits past the longer label, " Select before
    // (mmddyy):".
    field.mask = "######";
    // A date that does not exist (month 13, day 32, February 29 of a common year, fewer than six
    // digits) is refused with a word of why: the cursor goes back to the field's start.
    field.check = valid_mmddyy;
    field.why_refused = date_refusal;
    if (read_one_field(screen, std::move(w), field) != kit::DialogResult::Accepted)
        return std::nullopt;
    // The text is trimmed before it is converted, matching the trimmed text that date_refusal
    // examines.
    strip_trailing(date_text, ' ');
    return date_limit_from_text(date_text);
}

} // namespace tarv::workbench
