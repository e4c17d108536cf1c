/*
 * Wraps the kit's message windows into the shapes commands show. Each helper opens a
 * kit::OwnedWindow through open_message, so the window closes when that local object goes out of
 * scope; in the key-waiting helpers that is after the key is read. The fatal exit closes every
 * window and then throws, leaving the message to whoever catches FatalExit.
 */
#include "workbench/session/screen_services.hpp"

#include "kit/attributes.hpp"
#include "kit/error_popup.hpp"
#include "kit/key_input.hpp"

namespace tarv::workbench {

kit::OwnedWindow open_message(kit::Screen& screen, int height, int width, int border,
                              std::uint8_t border_attr, std::uint8_t window_attr,
                              std::string_view text) {
    return kit::OwnedWindow(
        screen,
        kit::message_window(screen, {height, width, border, border_attr, window_attr}, text));
}

void show_file_error(kit::Screen& screen, std::string_view message) {
    // Kept until the key below is read, so the message stays on screen until then.
    const kit::OwnedWindow w =
        open_message(screen, 3, 0, kit::border::Single, kit::attribute::FileError,
                     kit::attribute::FileError, message);
    kit::wait_key_value(screen);
}

void show_notice(kit::Screen& screen, std::string_view text) {
    const kit::OwnedWindow w =
        open_message(screen, 3, 0, kit::border::Single, kit::attribute::DialogBorder,
                     kit::attribute::DialogText, text);
    // Drawn after the window opens, because the shadow goes under the active window.
    draw_shadow(screen);
    kit::wait_key_value(screen);
}

WaitWindow::WaitWindow(kit::Screen& screen, int height, int width, std::string_view text)
    : window_(open_message(screen, height, width, kit::border::Single, kit::attribute::Working,
                           kit::attribute::Working, text)) {
    draw_shadow(screen);
    // No key wait follows, so the window is put on screen now, before the caller's work starts.
    screen.present();
}

void error_popup(kit::Screen& screen, std::string_view message) {
    kit::error_popup(screen, message);
}

void fatal_error_exit(kit::Screen& screen, std::string_view message) {
    // Windows are closed before the throw, so the catch site finds the screen already taken down.
    screen.close_all();
    throw FatalExit{std::string(message)};
}

void draw_shadow(kit::Screen& screen) {
    screen.shadow(kit::attribute::Shadow);
}

} // namespace tarv::workbench
