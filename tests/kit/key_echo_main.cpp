// A small terminal program for the kit's terminal tests: it shows every key it reads as its PC
// key value, clicks and resizes, on the plain screen. 'q' ends it; 's' suspends and resumes it
// around a child-like pause; 'b' switches to plain ASCII drawing.

#include "kit/curses_backend.hpp"
#include "kit/screen.hpp"

#include <cstdio>
#include <string>

int main() {
    auto opened = tarv::kit::CursesBackend::open();
    if (const auto* refused = std::get_if<tarv::kit::TerminalRefusal>(&opened)) {
        std::fprintf(stderr, "key echo: %s\n", refused->text().c_str());
        return 2;
    }
    auto& backend = std::get<std::unique_ptr<tarv::kit::CursesBackend>>(opened);
    tarv::kit::Screen screen(*backend);
    screen.clear_plain();
    screen.open_window({0, 60, 3, 79, tarv::kit::border::Double, 0x1F, 0x1F});
    screen.write_text("\xB0\xB1\xB2 key echo");
    for (;;) {
        const tarv::kit::Event ev = screen.next_event();
        char line[64];
        if (ev.type == tarv::kit::Event::Type::Click) {
            std::snprintf(line, sizeof line, "CLICK %d,%d\n", ev.row, ev.col);
        } else {
            std::snprintf(line, sizeof line, "KEY %04X\n", static_cast<unsigned>(ev.key));
        }
        screen.plain_write(line);
        if (ev.type != tarv::kit::Event::Type::KeyPress)
            continue;
        if (ev.key == tarv::kit::key::EndOfInput || tarv::kit::key_char(ev.key) == 'q')
            break;
        if (tarv::kit::key_char(ev.key) == 's') {
            screen.suspend();
            std::puts("SUSPENDED");
            std::fflush(stdout);
            screen.resume();
        }
        if (tarv::kit::key_char(ev.key) == 'b')
            screen.set_display_options({false, true});
        if (ev.key == tarv::kit::key::F10) {
            char size[32];
            std::snprintf(size, sizeof size, "SIZE %dx%d\n", screen.rows(), screen.cols());
            screen.plain_write(size);
        }
    }
    backend->close();
    return 0;
}
