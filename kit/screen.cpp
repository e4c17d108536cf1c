/*
 * Keeps the plain screen area, a stack of windows and the active window handle, and turns them
 * into frames for the backend. compose copies the plain grid and draws each window over it in the
 * order they were opened, so later windows cover earlier ones. Output functions without a handle
 * go to the active window; a new window becomes active, and closing the active one makes the
 * topmost remaining window active. Reading events presents a frame first; the help key and resizes
 * are handled inside the reading functions, so callers never see them. Plain output behaves like a
 * teletype that scrolls at its bottom.
 */
#include "kit/screen.hpp"

#include <algorithm>

namespace tarv::kit {
namespace {

// Bottom not above top, right not left of left, and room inside a border.
bool possible(const WindowLayout& layout) {
    if (layout.bottom < layout.top || layout.right < layout.left)
        return false;
    const bool bordered = layout.border != border::None;
    // A bordered window needs at least three rows and three columns. For example, top 0 to bottom
    // 2 leaves one inside row.
    return !bordered || (layout.bottom - layout.top >= 2 && layout.right - layout.left >= 2);
}

} // namespace

Screen::Screen(Backend& backend) : backend_(backend), plain_(backend.rows(), backend.cols()) {}

void Screen::sync_plain_size() {
    if (plain_.rows() != rows() || plain_.cols() != cols())
        plain_.resize(rows(), cols(), Cell{' ', text_attr_});
}

void Screen::clear_plain() {
    sync_plain_size();
    plain_.fill(Cell{' ', text_attr_});
    plain_row_ = 0;
    plain_col_ = 0;
}

void Screen::plain_goto(int row, int col) {
    // The max(..., 0) keeps clamp's lower bound not above its upper bound on a screen with no rows
    // or columns.
    plain_row_ = std::clamp(row, 0, std::max(rows() - 1, 0));
    plain_col_ = std::clamp(col, 0, std::max(cols() - 1, 0));
}

void Screen::plain_write(std::string_view text) {
    sync_plain_size();
    // On the last row, every row moves up one and the bottom row is blanked, which scrolls the
    // plain area.
    auto next_line = [this] {
        plain_col_ = 0;
        if (++plain_row_ >= plain_.rows()) {
            plain_row_ = plain_.rows() - 1;
            for (int r = 1; r < plain_.rows(); ++r)
                for (int c = 0; c < plain_.cols(); ++c)
                    plain_.set(r - 1, c, plain_.at(r, c));
            for (int c = 0; c < plain_.cols(); ++c)
                plain_.set(plain_.rows() - 1, c, Cell{' ', text_attr_});
        }
    };
    for (const char ch : text) {
        if (ch == '\n') {
            next_line();
            continue;
        }
        if (ch == '\r') {
            plain_col_ = 0;
            continue;
        }
        // The wrap is held back until the next printable character. After exactly 80 characters on
        // 80 columns, a '\n' therefore does not leave an extra blank line.
        if (plain_col_ >= plain_.cols())
            next_line();
        plain_.set(plain_row_, plain_col_++, Cell{static_cast<std::uint8_t>(ch), text_attr_});
    }
    caret_.row = plain_row_;
    // While a wrap is pending, plain_col_ equals cols(), so the caret waits on the last column.
    caret_.col = std::min(plain_col_, cols() - 1);
}

WindowHandle Screen::open_window(const WindowLayout& layout) {
    if (!possible(layout))
        return 0;
    // Handles only increase, so a closed window's handle is never handed out again. A return of 0
    // means no window.
    const WindowHandle handle = next_handle_++;
    windows_.push_back(std::make_unique<Window>(handle, layout, fill_));
    active_ = handle;
    return handle;
}

bool Screen::relayout_window(WindowHandle handle, const WindowLayout& layout) {
    Window* w = window(handle);
    // An impossible layout leaves the window unchanged and returns false.
    if (w == nullptr || !possible(layout))
        return false;
    w->relayout(layout);
    return true;
}

bool Screen::close_window(WindowHandle handle) {
    const auto it = std::find_if(windows_.begin(), windows_.end(),
                                 [handle](const auto& w) { return w->handle() == handle; });
    if (it == windows_.end())
        return false;
    windows_.erase(it);
    if (active_ == handle)
        active_ = windows_.empty() ? 0 : windows_.back()->handle();
    return true;
}

void Screen::close_all() {
    windows_.clear();
    active_ = 0;
}

bool Screen::activate(WindowHandle handle) {
    if (window(handle) == nullptr)
        return false;
    // Only the target of output changes; the drawing order stays the same, so the window is not
    // raised.
    active_ = handle;
    return true;
}

Window* Screen::window(WindowHandle handle) {
    for (auto& w : windows_)
        if (w->handle() == handle)
            return w.get();
    return nullptr;
}

bool Screen::print_at(int row, int col, std::uint8_t attr, std::string_view text) {
    Window* w = active_window();
    if (w == nullptr)
        return false;
    w->put(row, col, text, attr);
    return true;
}

bool Screen::print_in(WindowHandle handle, int row, int col, std::uint8_t attr,
                      std::string_view text) {
    Window* w = window(handle);
    if (w == nullptr)
        return false;
    w->put(row, col, text, attr);
    return true;
}

bool Screen::print_centred(int row, std::uint8_t attr, std::string_view text) {
    Window* w = active_window();
    if (w == nullptr)
        return false;
    // Text 10 wide in an inside 40 wide starts at column 15. Text wider than the inside starts at
    // column 0.
    const int col = (w->inside_cols() - static_cast<int>(text.size())) / 2;
    w->put(row, col < 0 ? 0 : col, text, attr);
    return true;
}

bool Screen::write_text(std::string_view text) {
    Window* w = active_window();
    if (w == nullptr)
        return false;
    w->write_text(text);
    // The cursor stands after the last character written (on the last column while a wrap is
    // still to come), so a pop-up that follows is placed from there.
    const int col = std::min(w->text_col(), std::max(w->inside_cols() - 1, 0));
    set_caret(w->screen_row(w->text_row()), w->screen_col(col));
    return true;
}

bool Screen::clear_window() {
    Window* w = active_window();
    if (w == nullptr)
        return false;
    w->clear();
    return true;
}

bool Screen::set_title(std::string_view text, TitlePlace place, std::uint8_t attr) {
    Window* w = active_window();
    if (w == nullptr)
        return false;
    w->set_title(text, place, attr);
    return true;
}

bool Screen::shadow(std::uint8_t attr) {
    Window* w = active_window();
    if (w == nullptr)
        return false;
    w->set_shadow(attr);
    return true;
}

void Screen::set_caret_in_window(int row, int col) {
    if (const Window* w = active_window())
        set_caret(w->screen_row(row), w->screen_col(col));
}

Grid Screen::compose() const {
    Grid frame = plain_;
    // compose is const and cannot call sync_plain_size, so it resizes its own copy instead.
    if (frame.rows() != rows() || frame.cols() != cols())
        frame.resize(rows(), cols(), Cell{' ', text_attr_});
    for (const auto& w : windows_)
        w->compose_onto(frame);
    return frame;
}

void Screen::present() {
    backend_.present(compose(), caret_);
}

void Screen::present_plain() {
    sync_plain_size();
    // Only the plain area is shown; open windows are not drawn.
    backend_.present(plain_, caret_);
}

bool Screen::follow_resize() {
    sync_plain_size();
    // in_resize_ stops a resize that arrives while the hook is running from calling the hook
    // again. Without a hook, a resize always succeeds.
    if (!resize_hook_ || in_resize_)
        return true;
    // The flag is cleared on destruction, so it is reset even when the hook throws.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(in_resize_);
    return resize_hook_(*this);
}

Event Screen::filtered(Event event) {
    // in_help_ keeps the help key from opening help again while the help function reads events.
    // The caret and the help category are restored afterwards, so help leaves them as they were.
    if (event.type == Event::Type::KeyPress && event.key == help_key_ && help_ && !in_help_) {
        in_help_ = true;
        const Caret saved_caret = caret_;
        const int saved_category = help_category_;
        help_(*this, help_category_to_show());
        help_category_ = saved_category;
        caret_ = saved_caret;
        in_help_ = false;
        // Returns an empty event: next_event then reads again, and poll_event hands back an empty
        // event.
        return {};
    }
    if (event.type == Event::Type::Resize)
        return follow_resize() ? Event{} : Event::of_key(key::EndOfInput);
    return event;
}

Event Screen::next_event() {
    for (;;) {
        present();
        const Event event = filtered(backend_.read_event(-1));
        if (event.type != Event::Type::None)
            return event;
    }
}

void Screen::drop_typed_ahead() {
    for (;;) {
        const Event event = backend_.read_event(0);
        if (event.type == Event::Type::None)
            return;
        // Resizes are still followed while events are thrown away, so the screen size stays
        // current.
        if (event.type == Event::Type::Resize && !follow_resize())
            return;
    }
}

Event Screen::poll_event() {
    present();
    return filtered(backend_.read_event(0));
}

// No help key handling here, so the help key comes back as an ordinary key; all other event types
// except resizes are dropped.
Key Screen::raw_key() {
    for (;;) {
        present();
        const Event event = backend_.read_event(-1);
        if (event.type == Event::Type::KeyPress)
            return event.key;
        if (event.type == Event::Type::Resize && !follow_resize())
            return key::EndOfInput;
    }
}

void Screen::set_help(Key hot_key, HelpFunction help) {
    // Without a help function the key becomes key::None, so filtered never treats a key as help.
    help_key_ = help ? hot_key : key::None;
    help_ = std::move(help);
}

void Screen::pop_help_category() {
    if (!help_stack_.empty())
        help_stack_.pop_back();
}

// An explicit category wins, then the most recently pushed non-zero one. Stack [3, 0] with
// category 0 gives 3.
int Screen::help_category_to_show() const {
    if (help_category_ != 0)
        return help_category_;
    for (auto it = help_stack_.rbegin(); it != help_stack_.rend(); ++it)
        if (*it != 0)
            return *it;
    return 0;
}

void Screen::suspend() {
    backend_.suspend();
}

void Screen::resume() {
    backend_.resume();
    // The plain area is matched to the current size before the whole screen is presented again.
    sync_plain_size();
    present();
}

} // namespace tarv::kit
