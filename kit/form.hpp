#pragma once
// Input forms: masked fields in the active window, edited in place.
//
// Keys: Left/Right/Home/End move in a field; Backspace and Del delete, Ctrl-End and Ctrl-Y
// delete from the cursor to the field's end; Ins switches between
// overwrite and insert (insert only where the mask has one code); Tab, Down and Right past the
// end go to the next field, Shift-Tab, Up and Left before the start to the previous one;
// typing into a field's last position moves on to the next field; Enter accepts the form from
// any field; Esc abandons it and every buffer gets back the text it had; a click moves to a
// field. A field's check runs when the cursor leaves it and, for the field the cursor is in,
// when the form is accepted; a refusal drops the keys typed ahead (they were meant for a form
// that went on), says why when the field can tell, and puts the cursor back on the field's
// first character.

#include "kit/dialog_result.hpp"
#include "kit/mask.hpp"
#include "kit/screen.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::kit {

class Form;

enum class Conversion { None, Upper };
enum class EditMode {
    FromBuffer,  // editing starts from the buffer's text
    ClearOnType, // the first character typed in the field clears it
};

// True accepts the field's text, false refuses it.
using FieldCheck = std::function<bool(const std::string& text)>;
// Says in one line why the check refuses a text.
using FieldRefusal = std::function<std::string(const std::string& text)>;
// Runs each time the cursor enters the field.
using FieldEnter = std::function<void(Form& form)>;

struct FieldDef {
    int row = 0; // in the active window's inside
    int col = 0;
    std::string* buffer = nullptr;
    std::string mask;
    Conversion conversion = Conversion::None;
    EditMode mode = EditMode::FromBuffer;
    FieldCheck check;
    FieldEnter on_enter;
    int help = 0;
    FieldRefusal why_refused = {}; // shown in the error pop-up when the check refuses
};

class Form {
public:
    // Begins a form in the active window with the attribute of fields not being edited and the
    // attribute of the field being edited.
    Form(Screen& screen, std::uint8_t field_attr, std::uint8_t input_attr);

    // Adds a field; returns its number (0, 1, ...).
    int add_field(const FieldDef& layout);
    // The field's check runs again when the form is accepted, wherever the cursor is (a check
    // that depends on other fields); a refusal puts the cursor on the field's first character.
    void check_on_accept(int field) {
        fields_.at(static_cast<std::size_t>(field)).check_on_accept = true;
    }

    // Runs the form: Escaped after Esc or when the input ended (every buffer as it was).
    DialogResult read();

    Screen& screen() { return screen_; }
    int current_field() const { return current_; }
    int field_count() const { return static_cast<int>(fields_.size()); }
    // The field at a row and column of the window, if any.
    std::optional<int> field_at(int row, int col) const;
    // A field's current text (blank-padded to at least its width).
    const std::string& field_text(int field) const {
        return fields_.at(static_cast<std::size_t>(field)).text;
    }
    int field_width(int field) const {
        return static_cast<int>(fields_.at(static_cast<std::size_t>(field)).mask.size());
    }
    // Sets a field's text (padded with blanks to its width) and marks it changed.
    void set_field_text(int field, std::string_view text);
    bool changed(int field) const { return fields_.at(static_cast<std::size_t>(field)).changed; }

private:
    struct Field {
        FieldDef layout;
        std::vector<MaskPosition> mask;
        bool scrolls = false;
        bool uniform = false;
        std::string text;
        std::string original;
        bool changed = false;
        bool check_on_accept = false;
    };

    enum class Outcome { Continue, Accepted, Abandoned };

    Outcome handle(const Event& event);
    Outcome handle_key(Key k);
    void type_char(char c);
    void delete_at(int at);
    void clear_to_end();
    bool leave_current();
    bool accept_checks();
    // A field's check, and what follows a refusal.
    bool passes(int field);
    void move_to(int target, int pos);
    void enter(int field);
    void draw_field(int field);
    void draw_all();
    void place_caret();
    void store(Field& f);
    int width(const Field& f) const { return static_cast<int>(f.mask.size()); }
    int text_end(const Field& f) const;
    int last_pos(const Field& f) const;
    Field& cur() { return fields_[static_cast<std::size_t>(current_)]; }

    Screen& screen_;
    WindowHandle window_;
    std::uint8_t field_attr_;
    std::uint8_t input_attr_;
    std::vector<Field> fields_;
    int current_ = 0;
    int pos_ = 0;
    int scroll_ = 0;
    bool insert_ = false;
    bool fresh_ = true; // no key typed since the cursor entered the field
    bool running_ = false;
};

} // namespace tarv::kit
