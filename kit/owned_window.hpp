#pragma once
// A window that closes itself: the owner of an open window of a screen, which closes it when the
// owner goes out of scope (an early return, a thrown exit) or when asked to earlier. What was
// under the window shows again, as after Screen::close_window.

#include "kit/screen.hpp"
#include "kit/window.hpp"

namespace tarv::kit {

class OwnedWindow {
public:
    OwnedWindow() = default;
    // Takes over a window open on `screen`; a handle of 0 (a window that could not be opened)
    // owns nothing.
    OwnedWindow(Screen& screen, WindowHandle handle) : screen_(&screen), handle_(handle) {}
    ~OwnedWindow() { close(); }
    OwnedWindow(OwnedWindow&& other) noexcept;
    // Closes the window held so far and takes over the other's.
    OwnedWindow& operator=(OwnedWindow&& other) noexcept;
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;

    // The window's handle; 0 when none is held.
    WindowHandle handle() const { return handle_; }
    bool is_open() const { return handle_ != 0; }
    // Closes the window now; nothing when none is held or it was closed another way.
    void close();

private:
    Screen* screen_ = nullptr;
    WindowHandle handle_ = 0;
};

// Opens a window as Screen::open_window does; the result owns it (nothing when the geometry is
// impossible).
OwnedWindow open_owned_window(Screen& screen, const WindowLayout& layout);

} // namespace tarv::kit
