/*
 * Implements moving and closing of OwnedWindow so that only the current owner closes the window; a
 * moved-from owner keeps its screen pointer but holds handle 0, so its destructor closes nothing.
 */
#include "kit/owned_window.hpp"

#include <utility>

namespace tarv::kit {

OwnedWindow::OwnedWindow(OwnedWindow&& other) noexcept
    : screen_(other.screen_), handle_(std::exchange(other.handle_, 0)) {}

OwnedWindow& OwnedWindow::operator=(OwnedWindow&& other) noexcept {
    // Skipping self-assignment matters: close() would otherwise shut the very window being kept.
    if (this != &other) {
        close();
        screen_ = other.screen_;
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

void OwnedWindow::close() {
    if (handle_ != 0 && screen_ != nullptr)
        screen_->close_window(handle_);
    handle_ = 0;
}

OwnedWindow open_owned_window(Screen& screen, const WindowLayout& layout) {
    return OwnedWindow(screen, screen.open_window(layout));
}

} // namespace tarv::kit
