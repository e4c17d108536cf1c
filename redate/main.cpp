// redate: shows a file's date and time stamp and sets a new one, for one file or for every file
// matching a wildcard pattern.

#include "kit/cp437.hpp"
#include "kit/curses_backend.hpp"
#include "kit/screen.hpp"
#include "platform/signals.hpp"
#include "redate/redate.hpp"

#include <cstdio>
#include <string>
#include <variant>

namespace {

// Once the terminal is given back, the messages that must stay are printed where the shell
// goes on.
void print_plain_screen(const tarv::kit::Grid& plain) {
    int last = plain.rows() - 1;
    auto blank = [&](int r) {
        for (int c = 0; c < plain.cols(); ++c)
            if (plain.at(r, c).ch != ' ')
                return false;
        return true;
    };
    while (last >= 0 && blank(last))
        --last;
    for (int r = 0; r <= last; ++r) {
        std::string line = plain.row_bytes(r);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        std::fputs((tarv::kit::cp437_to_utf8(line) + "\n").c_str(), stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    tarv::platform::ignore_file_size_signal();
    if (argc < 2) {
        std::fputs(tarv::redate::kUsage, stdout);
        return 1;
    }
    auto opened = tarv::kit::CursesBackend::open();
    if (const auto* refused = std::get_if<tarv::kit::TerminalRefusal>(&opened)) {
        std::fprintf(stderr, "redate: %s\n", refused->text().c_str());
        return 1;
    }
    auto& backend = std::get<std::unique_ptr<tarv::kit::CursesBackend>>(opened);
    tarv::kit::Screen screen(*backend);
    const auto outcome = tarv::redate::run(screen, argv[1], tarv::platform::dos_stamp_now);
    const tarv::kit::Grid plain = screen.plain();
    backend->close();
    if (outcome.keep_screen)
        print_plain_screen(plain);
    return outcome.status;
}
