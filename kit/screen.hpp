#pragma once
// The kit's screen: the plain text screen underneath, the stack of open windows above it, the
// caret, key input and the help hook. Every widget draws through a Screen and reads its keys
// through it, so the whole user interface runs on any back end.

#include "kit/attributes.hpp"
#include "kit/backend.hpp"
#include "kit/window.hpp"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace tarv::kit {

class Screen;

// Shows help for a category (0 when none is current); installed by a program.
using HelpFunction = std::function<void(Screen&, int category)>;

// Called when the screen has changed its size, before it is shown again: lays out and draws
// anew what follows the screen's size. It may wait for input of its own (for a screen too small
// to use); false when the input ended meanwhile.
using ResizeHook = std::function<bool(Screen&)>;

class Screen {
public:
    explicit Screen(Backend& backend);
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Backend& backend() { return backend_; }
    int rows() const { return backend_.rows(); }
    int cols() const { return backend_.cols(); }

    // --- The plain text screen (what shows when no window covers it). ---
    void set_text_attr(std::uint8_t attr) { text_attr_ = attr; }
    std::uint8_t text_attr() const { return text_attr_; }
    // Fills the plain screen with blanks in the text attribute; the plain cursor goes home.
    void clear_plain();
    // 0-based row and column of the plain screen's cursor.
    void plain_goto(int row, int col);
    // Writes at the plain cursor; "\n" starts the next line; the screen scrolls at its bottom.
    void plain_write(std::string_view text);
    const Grid& plain() const { return plain_; }

    // --- Windows. ---
    // The fill character of windows opened from now on.
    void set_fill(std::uint8_t ch) { fill_ = ch; }
    // Opens a window and makes it active; 0 when the geometry is impossible (bottom above top,
    // right left of left, or a border that leaves no inside).
    WindowHandle open_window(const WindowLayout& layout);
    // Closes a window; what was under it shows again. The window below it becomes active when
    // the active one closes.
    bool close_window(WindowHandle handle);
    bool close_active() { return close_window(active_); }
    // Gives an open window a new place or size (Window::relayout); false for no such window or
    // an impossible geometry (as open_window).
    bool relayout_window(WindowHandle handle, const WindowLayout& layout);
    void close_all();
    WindowHandle active() const { return active_; }
    bool activate(WindowHandle handle);
    Window* window(WindowHandle handle);
    Window* active_window() { return window(active_); }
    std::size_t window_count() const { return windows_.size(); }

    // Writes into the active window, in its inside coordinates. False when no window is open.
    bool print_at(int row, int col, std::uint8_t attr, std::string_view text);
    bool print_centred(int row, std::uint8_t attr, std::string_view text);
    // The same into a window that need not be active (the status line of a background window).
    bool print_in(WindowHandle handle, int row, int col, std::uint8_t attr, std::string_view text);
    // Writes at the active window's text position (see Window::write_text) and leaves the
    // cursor after the last character; the writes above leave the cursor where it was.
    bool write_text(std::string_view text);
    bool clear_window();
    bool set_title(std::string_view text, TitlePlace place, std::uint8_t attr);
    // Gives the active window a shadow in this attribute.
    bool shadow(std::uint8_t attr = attribute::Shadow);

    // --- The caret, in screen coordinates. ---
    void set_caret(int row, int col) {
        caret_.row = row;
        caret_.col = col;
    }
    // In the active window's inside coordinates.
    void set_caret_in_window(int row, int col);
    void set_caret_shape(CaretShape shape) { caret_.shape = shape; }
    // The shape a shown caret takes (the workbench's /M switch asks for the block).
    void set_visible_shape(CaretShape shape) { visible_shape_ = shape; }
    void show_caret() { caret_.shape = visible_shape_; }
    void hide_caret() { caret_.shape = CaretShape::Hidden; }
    const Caret& caret() const { return caret_; }
    void set_caret_state(const Caret& caret) { caret_ = caret; }

    // --- Output and input. ---
    // The plain screen with every window on top.
    Grid compose() const;
    void present();
    // Presents the plain screen alone: the windows stay open, hidden until the next present.
    void present_plain();
    void bell() { backend_.bell(); }
    // Presents, then waits for a key or a click. A resize calls the resize hook, repaints and
    // goes on waiting (key::EndOfInput when the input ended in the hook); the help hot key calls
    // the help function and goes on waiting. Never returns a None event.
    Event next_event();
    // As next_event, but returns a None event at once when no input is waiting.
    Event poll_event();
    // Drops the keys and clicks typed ahead (waiting now): after a refusal, keys typed before
    // the user could see it must not land elsewhere. A resize among them is followed.
    void drop_typed_ahead();
    // A key straight from the back end: no help, clicks ignored (the critical-error prompt); a
    // resize is handled as by next_event. A caller waiting for particular keys must also stop
    // on key::EndOfInput.
    Key raw_key();

    // --- Resizing. ---
    // Installs the resize hook; an empty function removes it. The hook is not called again for
    // a resize that arrives while it runs (it sees the screen's size itself).
    void set_resize_hook(ResizeHook hook) { resize_hook_ = std::move(hook); }

    // --- Help. ---
    // Installs the help function for a hot key; an empty function removes it.
    void set_help(Key hot_key, HelpFunction help);
    bool help_defined() const { return static_cast<bool>(help_); }
    void set_help_category(int category) { help_category_ = category; }
    int help_category() const { return help_category_; }
    void push_help_category(int category) { help_stack_.push_back(category); }
    void pop_help_category();
    // The current category, or when it is 0 the first non-zero one from the top of the stack.
    int help_category_to_show() const;

    // --- A child program takes the terminal. ---
    void suspend();
    void resume();
    void set_display_options(const DisplayOptions& options) { backend_.set_options(options); }

private:
    Event filtered(Event event);
    void sync_plain_size();
    // Follows a change of the screen's size; false when the input ended in the resize hook.
    bool follow_resize();

    Backend& backend_;
    Grid plain_;
    int plain_row_ = 0;
    int plain_col_ = 0;
    std::uint8_t text_attr_ = attribute::Plain;
    std::vector<std::unique_ptr<Window>> windows_;
    WindowHandle active_ = 0;
    WindowHandle next_handle_ = 1;
    std::uint8_t fill_ = ' ';
    Caret caret_;
    CaretShape visible_shape_ = CaretShape::Normal;
    Key help_key_ = key::None;
    HelpFunction help_;
    bool in_help_ = false;
    ResizeHook resize_hook_;
    bool in_resize_ = false;
    int help_category_ = 0;
    std::vector<int> help_stack_;
};

// Keeps the caret and the help category of the screen as they were: a dialog that moves the
// caret or sets its own help category puts both back however it is left.
class ScreenStateGuard {
public:
    explicit ScreenStateGuard(Screen& screen)
        : screen_(screen), caret_(screen.caret()), help_category_(screen.help_category()) {}
    ~ScreenStateGuard() {
        screen_.set_caret_state(caret_);
        screen_.set_help_category(help_category_);
    }
    ScreenStateGuard(const ScreenStateGuard&) = delete;
    ScreenStateGuard& operator=(const ScreenStateGuard&) = delete;

private:
    Screen& screen_;
    Caret caret_;
    int help_category_;
};

} // namespace tarv::kit
