#include "redate/date_window.hpp"

#include "kit/attributes.hpp"
#include "kit/cp437.hpp"
#include "kit/error_popup.hpp"
#include "kit/form.hpp"
#include "kit/message_window.hpp"
#include "kit/owned_window.hpp"
#include "platform/file_stamp.hpp"

#include <cstdio>

namespace tarv::redate {
namespace {

constexpr int kWidestTitle = 76; // the window is the title + 4 wide, on 80 columns
// The form's fields in the order they are added: month, day, year, hour, minute.
constexpr int kMonthField = 0;
constexpr int kYearField = 2;

std::string format(const char* fmt, const std::string& a) {
    char buf[4096];
    std::snprintf(buf, sizeof buf, fmt, a.c_str());
    return buf;
}

// Names from the disk are UTF-8; the screen works in CP437.
std::string shown(const std::string& name) {
    return kit::utf8_to_cp437(name);
}

std::string padded(std::string text) {
    text.resize(2, ' ');
    return text;
}

// The plain screen cleared for a file's message, with the failures of the run so far on top:
// they stay to the end.
void restart_plain_screen(kit::Screen& screen, const RunState& state) {
    screen.set_text_attr(kit::attribute::Plain);
    screen.clear_plain();
    screen.plain_goto(0, 0);
    screen.plain_write(state.failures);
}

kit::FieldDef new_field(int col, std::string* buffer, const char* mask, kit::FieldCheck check,
                        kit::FieldRefusal why) {
    kit::FieldDef field;
    field.row = 2;
    field.col = col;
    field.buffer = buffer;
    field.mask = mask;
    field.check = std::move(check);
    field.why_refused = std::move(why);
    return field;
}

// The form of the New fields on window row 2; they hold what was typed when it is accepted. A
// value a field refuses is said why; keys typed ahead of the refusal are dropped.
kit::DialogResult read_new_fields(kit::Screen& screen, RunState& state) {
    NewFields& f = state.fields;
    DateChecks& checks = state.checks;
    kit::Form form(screen, kit::attribute::DateField, kit::attribute::FieldInput);
    form.add_field(new_field(
        6, &f.month, "<01>#", [&checks](const std::string& t) { return checks.month(t); },
        month_refusal));
    // The day is checked against the month and year as they stand, and again on Enter: the
    // month or year may have changed after the day was left (12/31 becoming 02/31).
    const int day = form.add_field(new_field(
        9, &f.day, "<0123>#",
        [&checks, &form](const std::string& t) {
            return checks.day(t, form.field_text(kYearField));
        },
        [&form](const std::string& t) {
            return day_refusal(form.field_text(kMonthField), t, form.field_text(kYearField));
        }));
    form.check_on_accept(day);
    form.add_field(new_field(12, &f.year, "##", {}, {}));
    form.add_field(new_field(15, &f.hour, "<012>#", DateChecks::hour, hour_refusal));
    form.add_field(new_field(18, &f.minute, "<012345>#", DateChecks::minute, minute_refusal));
    // Enter with a field empty or half filled sets nothing: the form comes back.
    for (;;) {
        const kit::DialogResult read = form.read();
        if (read != kit::DialogResult::Accepted)
            return read;
        const std::optional<std::string> why = incomplete(f);
        if (!why)
            return read;
        screen.drop_typed_ahead();
        kit::error_popup(screen, *why);
    }
}

} // namespace

std::string window_title(const std::string& path) {
    std::string title = path;
    if (static_cast<int>(title.size()) > kWidestTitle)
        title = "..." + title.substr(title.size() - (kWidestTitle - 3));
    if (title.size() < 19)
        title.resize(19, ' ');
    return title;
}

WindowResult date_window(kit::Screen& screen, const Target& target, RunState& state) {
    const std::string& path = target.shown;
    platform::StampFile file;
    std::optional<platform::DosStamp> old;
    if (file.open(target.path))
        old = file.dos_stamp();
    if (!old) {
        restart_plain_screen(screen, state);
        screen.plain_write(format("\nCannot find %s\n\n", shown(target.not_found)));
        state.keep_screen = true;
        return WindowResult::NotFound;
    }
    const NowTexts now = now_texts(*old);
    kit::OwnedWindow window(
        screen, kit::message_window(screen,
                                    {5, 0, kit::border::Single, kit::attribute::DateBorder,
                                     kit::attribute::DateWindow},
                                    window_title(shown(path))));
    screen.write_text("\r\n Now: " + now.month + "/" + now.day + "/" + now.year + " " + now.hour +
                      ":" + now.minute);
    NewFields& f = state.fields;
    screen.write_text("\r\n New: " + padded(f.month) + "/" + padded(f.day) + "/" + padded(f.year) +
                      " " + padded(f.hour) + ":" + padded(f.minute));

    screen.show_caret();
    const kit::DialogResult read = read_new_fields(screen, state);
    screen.hide_caret();
    state.keep_screen = true;

    if (read != kit::DialogResult::Accepted) {
        window.close();
        file.close();
        restart_plain_screen(screen, state);
        screen.plain_write(format("Operation aborted, %s date not changed.\n", shown(path)));
        return WindowResult::Set;
    }
    const bool set = file.set_dos_stamp(stamp_from(f, *old));
    const platform::DosStamp now_set = file.dos_stamp().value_or(*old);
    file.close();
    window.close();
    restart_plain_screen(screen, state);
    const NowTexts result = now_texts(now_set);
    const std::string when = result.month + "/" + result.day + "/" + result.year + " " +
                             result.hour + ":" + result.minute;
    if (!set) {
        const std::string failure =
            format("File %s\nFile date/time could not be changed, still ", shown(path)) + when +
            "\n";
        state.failures += failure;
        screen.plain_write(failure);
        return WindowResult::NotSet;
    }
    screen.plain_write(format("File %s\nFile date/time now set to ", shown(path)) + when + "\n");
    return WindowResult::Set;
}

} // namespace tarv::redate
