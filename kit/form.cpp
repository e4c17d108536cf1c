/*
 * Runs a form of masked input fields in the window that was active when the form was made. read
 * loads each field's text from its buffer, padded to its width, then loops: it scrolls and draws
 * the current field, places the caret and passes each event to handle. Each edit is written
 * straight back to the buffer by store. Leaving a field runs its check, and Enter also runs the
 * checks of fields flagged for acceptance. Esc or end of input puts every buffer back to what it
 * held when read began.
 */
#include "kit/form.hpp"

#include "kit/error_popup.hpp"

#include <algorithm>

namespace tarv::kit {
namespace {
// A scrolling field holds at most this many characters.
constexpr int kMaxScrollingText = 1024;
// Ctrl-Y: character 25 with the scan code of Y.
constexpr Key kCtrlY = 0x1519;
} // namespace

Form::Form(Screen& screen, std::uint8_t field_attr, std::uint8_t input_attr)
    : screen_(screen), window_(screen.active()), field_attr_(field_attr), input_attr_(input_attr) {}

// The returned index is how set_field_text names the field; the mask is parsed once, here.
int Form::add_field(const FieldDef& layout) {
    Field f;
    f.layout = layout;
    f.mask = parse_mask(layout.mask);
    f.scrolls = is_scrolling_mask(f.mask);
    f.uniform = is_uniform_mask(f.mask);
    fields_.push_back(std::move(f));
    return static_cast<int>(fields_.size()) - 1;
}

// Row and column are relative to the form's window, and a field spans one column per mask
// position; the first match wins.
std::optional<int> Form::field_at(int row, int col) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const auto& s = fields_[i].layout;
        if (s.row == row && col >= s.col && col < s.col + static_cast<int>(fields_[i].mask.size()))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// A scrolling field sheds trailing blanks only beyond its width; e.g. width 8, a 12-character text
// ending in two blanks is stored as 10 characters, while "abc" padded to 8 stays 8.
void Form::store(Field& f) {
    if (f.layout.buffer == nullptr)
        return;
    if (f.scrolls) {
        std::string t = f.text;
        while (static_cast<int>(t.size()) > width(f) && t.back() == ' ')
            t.pop_back();
        *f.layout.buffer = t;
    } else {
        *f.layout.buffer = f.text;
    }
}

void Form::set_field_text(int field, std::string_view text) {
    Field& f = fields_.at(static_cast<std::size_t>(field));
    std::string t(text);
    // A fixed field is cut to its width, and every field is padded with blanks to at least its
    // width.
    if (!f.scrolls && static_cast<int>(t.size()) > width(f))
        t.resize(static_cast<std::size_t>(width(f)));
    if (static_cast<int>(t.size()) < width(f))
        t.append(static_cast<std::size_t>(width(f)) - t.size(), ' ');
    f.text = t;
    f.changed = true;
    store(f);
    if (field == current_) {
        pos_ = std::min(pos_, last_pos(f));
        scroll_ = 0;
    }
    if (running_)
        draw_field(field);
}

int Form::text_end(const Field& f) const {
    int end = static_cast<int>(f.text.size());
    while (end > 0 && f.text[static_cast<std::size_t>(end) - 1] == ' ')
        --end;
    return end;
}

// In a scrolling field the caret may go one past the text, but always reaches the last visible
// column and never passes position 1023; e.g. width 10 with 15 characters of text gives 15.
int Form::last_pos(const Field& f) const {
    if (f.scrolls)
        return std::min(std::max(text_end(f), width(f) - 1), kMaxScrollingText - 1);
    return width(f) - 1;
}

void Form::draw_field(int field) {
    Window* w = screen_.window(window_);
    if (w == nullptr)
        return;
    const Field& f = fields_[static_cast<std::size_t>(field)];
    // Only the current field is drawn scrolled; every other field shows its start.
    const int offset = field == current_ ? scroll_ : 0;
    std::string visible = f.text.substr(std::min(static_cast<std::size_t>(offset), f.text.size()),
                                        static_cast<std::size_t>(width(f)));
    visible.resize(static_cast<std::size_t>(width(f)), ' ');
    w->put(f.layout.row, f.layout.col, visible, field == current_ ? input_attr_ : field_attr_);
}

void Form::draw_all() {
    for (int i = 0; i < field_count(); ++i)
        draw_field(i);
}

void Form::place_caret() {
    const Window* w = screen_.window(window_);
    if (w == nullptr)
        return;
    const Field& f = cur();
    screen_.set_caret(w->screen_row(f.layout.row), w->screen_col(f.layout.col + pos_ - scroll_));
    screen_.set_caret_shape(insert_ ? CaretShape::Block : CaretShape::Normal);
}

// The field being left is redrawn in the field attribute and the new one in the input attribute;
// fresh_ means nothing has been typed yet, so a ClearOnType field empties on the first character.
void Form::enter(int field) {
    const int previous = current_;
    current_ = field;
    pos_ = 0;
    scroll_ = 0;
    fresh_ = true;
    draw_field(previous);
    draw_field(current_);
    screen_.set_help_category(cur().layout.help);
    if (cur().layout.on_enter)
        cur().layout.on_enter(*this);
}

// A field with no check always passes. On refusal, keys typed ahead are dropped, and the whole
// form is redrawn before the pop-up is shown.
bool Form::passes(int field) {
    const Field& f = fields_[static_cast<std::size_t>(field)];
    if (!f.layout.check || f.layout.check(f.text))
        return true;
    screen_.drop_typed_ahead();
    if (f.layout.why_refused) {
        draw_all();
        error_popup(screen_, f.layout.why_refused(f.text));
    }
    return false;
}

bool Form::leave_current() {
    if (!passes(current_)) {
        pos_ = 0;
        scroll_ = 0;
        draw_field(current_);
        return false;
    }
    return true;
}

// The current field was already checked by leave_current. The first other flagged field that fails
// becomes current, and acceptance stops there.
bool Form::accept_checks() {
    for (int i = 0; i < field_count(); ++i) {
        const Field& f = fields_[static_cast<std::size_t>(i)];
        if (i == current_ || !f.check_on_accept || passes(i))
            continue;
        enter(i);
        return false;
    }
    return true;
}

// The move happens only if the current field passes; the position is then clamped into the
// target's range, so a click past a field's text lands at last_pos.
void Form::move_to(int target, int pos) {
    if (target != current_) {
        if (!leave_current())
            return;
        enter(target);
    }
    pos_ = std::clamp(pos, 0, last_pos(cur()));
}

// In a uniform field, the characters after `at` shift left and a blank refills the end; in other
// masks only that position turns blank, so the rest keep their columns.
void Form::delete_at(int at) {
    Field& f = cur();
    if (at < 0 || at >= static_cast<int>(f.text.size()))
        return;
    if (f.uniform) {
        f.text.erase(static_cast<std::size_t>(at), 1);
        if (static_cast<int>(f.text.size()) < width(f))
            f.text += ' ';
    } else {
        f.text[static_cast<std::size_t>(at)] = ' ';
    }
    f.changed = true;
    store(f);
}

// Blanks everything from the caret onward, keeping at least the field's width; a uniform field is
// then shortened back to its width unless the caret lies beyond it.
void Form::clear_to_end() {
    Field& f = cur();
    const auto at = static_cast<std::size_t>(pos_);
    if (at >= f.text.size())
        return;
    f.text.replace(at, std::string::npos,
                   std::max(f.text.size(), static_cast<std::size_t>(width(f))) - at, ' ');
    if (f.uniform)
        f.text.resize(std::max(at, static_cast<std::size_t>(width(f))));
    f.changed = true;
    store(f);
}

// The mask position under the caret decides whether the character is taken and in what form; a
// refused character rings the bell.
void Form::type_char(char typed) {
    Field& f = cur();
    const auto& position = f.mask[static_cast<std::size_t>(std::min(pos_, width(f) - 1))];
    const auto stored = accept_char(position, typed, f.layout.conversion == Conversion::Upper);
    if (!stored) {
        screen_.bell();
        return;
    }
    if (fresh_ && f.layout.mode == EditMode::ClearOnType) {
        f.text.assign(static_cast<std::size_t>(width(f)), ' ');
        pos_ = 0;
    }
    fresh_ = false;
    const auto at = static_cast<std::size_t>(pos_);
    if (f.text.size() <= at)
        f.text.resize(at + 1, ' ');
    // Insertion shifts the rest right. A fixed field drops its last character to keep its width,
    // while a scrolling one does so only once it passes 1024 characters.
    if (insert_ && f.uniform) {
        f.text.insert(at, 1, *stored);
        if (!f.scrolls || static_cast<int>(f.text.size()) > kMaxScrollingText)
            f.text.pop_back();
    } else {
        f.text[at] = *stored;
    }
    f.changed = true;
    store(f);
    if (f.scrolls) {
        pos_ = std::min(pos_ + 1, kMaxScrollingText - 1);
        return;
    }
    if (pos_ + 1 < width(f)) {
        ++pos_;
        return;
    }
    // The last position: on to the next field, as a run of digits goes on from field to field.
    if (current_ + 1 < field_count())
        move_to(current_ + 1, 0);
}

// Tab and the vertical arrows wrap around the field list. Left and Right cross into the
// neighbouring field at either end, and Enter accepts only when the current field, then every
// flagged field, passes.
Form::Outcome Form::handle_key(Key k) {
    Field& f = cur();
    switch (k) {
    case key::EndOfInput:
    case key::Esc:
        return Outcome::Abandoned;
    case key::Enter:
        return leave_current() && accept_checks() ? Outcome::Accepted : Outcome::Continue;
    case key::Tab:
    case key::Down:
        move_to((current_ + 1) % field_count(), 0);
        return Outcome::Continue;
    case key::ShiftTab:
    case key::Up:
        move_to((current_ + field_count() - 1) % field_count(), 0);
        return Outcome::Continue;
    case key::Left:
        if (pos_ > 0)
            --pos_;
        else if (current_ > 0)
            move_to(current_ - 1, last_pos(fields_[static_cast<std::size_t>(current_) - 1]));
        return Outcome::Continue;
    case key::Right:
        // In a scrolling field, Right stops one past the text and only then goes on to the next
        // field.
        if (pos_ < last_pos(f) && (!f.scrolls || pos_ < text_end(f)))
            ++pos_;
        else if (current_ + 1 < field_count())
            move_to(current_ + 1, 0);
        return Outcome::Continue;
    case key::Home:
        pos_ = 0;
        return Outcome::Continue;
    case key::End:
        pos_ = std::min(text_end(f), last_pos(f));
        return Outcome::Continue;
    case key::Backspace:
        if (pos_ > 0) {
            --pos_;
            delete_at(pos_);
        }
        return Outcome::Continue;
    case key::Del:
        delete_at(pos_);
        return Outcome::Continue;
    case key::CtrlEnd:
    case kCtrlY:
        clear_to_end();
        return Outcome::Continue;
    case key::Ins:
        insert_ = !insert_;
        return Outcome::Continue;
    default:
        break;
    }
    // Any other key carrying a printable character is typed; control characters and DEL are
    // ignored.
    const std::uint8_t ch = key_char(k);
    if (ch >= 0x20 && ch != 0x7F)
        type_char(static_cast<char>(ch));
    return Outcome::Continue;
}

Form::Outcome Form::handle(const Event& event) {
    if (event.type == Event::Type::Click) {
        const Window* w = screen_.window(window_);
        if (w == nullptr)
            return Outcome::Continue;
        const int row = event.row - w->screen_row(0);
        const int col = event.col - w->screen_col(0);
        if (const std::optional<int> field = field_at(row, col))
            move_to(*field, col - fields_[static_cast<std::size_t>(*field)].layout.col);
        return Outcome::Continue;
    }
    if (event.type != Event::Type::KeyPress)
        return Outcome::Continue;
    return handle_key(event.key);
}

DialogResult Form::read() {
    if (fields_.empty())
        return DialogResult::Accepted;
    for (auto& f : fields_) {
        f.original = f.layout.buffer != nullptr ? *f.layout.buffer : std::string();
        f.text = f.original;
        if (!f.scrolls && static_cast<int>(f.text.size()) > width(f))
            f.text.resize(static_cast<std::size_t>(width(f)));
        if (static_cast<int>(f.text.size()) < width(f))
            f.text.append(static_cast<std::size_t>(width(f)) - f.text.size(), ' ');
        f.changed = false;
    }
    const ScreenStateGuard keep(screen_);
    running_ = true;
    current_ = 0;
    draw_all();
    enter(0);
    Outcome outcome = Outcome::Continue;
    // The scroll offset follows the caret so it stays visible; e.g. width 10 with the caret at 12
    // scrolls by 3.
    while (outcome == Outcome::Continue) {
        Field& f = cur();
        if (pos_ < scroll_)
            scroll_ = pos_;
        if (pos_ >= scroll_ + width(f))
            scroll_ = pos_ - width(f) + 1;
        draw_field(current_);
        place_caret();
        outcome = handle(screen_.next_event());
    }
    running_ = false;
    scroll_ = 0;
    if (outcome == Outcome::Abandoned) {
        for (auto& f : fields_) {
            if (f.layout.buffer != nullptr)
                *f.layout.buffer = f.original;
            f.text = f.original;
            if (!f.scrolls && static_cast<int>(f.text.size()) > width(f))
                f.text.resize(static_cast<std::size_t>(width(f)));
            if (static_cast<int>(f.text.size()) < width(f))
                f.text.append(static_cast<std::size_t>(width(f)) - f.text.size(), ' ');
        }
    } else {
        for (auto& f : fields_)
            store(f);
    }
    // With no field current, every field is redrawn unscrolled in the field attribute.
    current_ = -1;
    draw_all();
    current_ = 0;
    return outcome == Outcome::Accepted ? DialogResult::Accepted : DialogResult::Escaped;
}

} // namespace tarv::kit
