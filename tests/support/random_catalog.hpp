#pragma once
// Random catalogs in the standard layout, made to trouble a scan that is cut into chunks: header
// lines next to each other, long lines whose later pieces look like first header lines, first
// header lines longer than a piece, second lines that fail the field tests (rejected entries),
// header-like text in descriptions, blank lines, every kind of line end (CR CR LF and runs of
// CRs without an LF included), now and then a Ctrl-Z, and a last line with or without an end.

#include <random>
#include <string>

namespace tarv::test {

inline std::string random_catalog(std::mt19937& random, std::size_t size) {
    static const char* const kEnds[] = {"\r\n",   "\r\n",   "\r\n",     "\n",  "\r",
                                        "\r\r\n", "\r\r\n", "\r\r\r\n", "\r\r"};
    static const char* const kFirst = "[71234,567]    Lib:12";
    static const char* const kSeconds[] = {
        "TOOLS.ZIP/Bin   Bytes:  34567, Count:  123, 07-Feb-93",
        "A.B/Txt         Bytes:      1, Count:    1, 31-Dec-99(01-Jan-00)",
        "NODOT/Bin       Bytes:    99x, Count:   ab, 99-Xyz-93", // fails the field tests
        "",
    };
    static const char* const kOthers[] = {
        "",
        "  Title   : Graphics freeware pascal viewer",
        "[not a header line]",
        "  a description that names Lib:4 and [brackets]",
    };
    std::uniform_int_distribution<int> percent(0, 99);
    const auto end = [&] { return std::string(kEnds[percent(random) % std::size(kEnds)]); };
    const auto long_line = [&] {
        switch (percent(random) % 4) {
        case 0: // 99 characters, then a piece that would be a first header line on its own
            return std::string(99, 'x') + kFirst;
        case 1: // the same in the third piece
            return std::string(198, 'x') + kFirst;
        case 2: // a first header line longer than a piece
            return std::string(kFirst) + std::string(80 + percent(random), 'z');
        default:
            return std::string(99, 'x') + std::string(percent(random), 'y');
        }
    };
    // Every draw is a statement of its own, so that every compiler makes the same catalogs.
    std::string text;
    while (text.size() < size) {
        const int what = percent(random);
        if (what < 30) {
            text += kFirst;
            text += end();
            if (percent(random) < 85) {
                text += kSeconds[percent(random) % 4];
                text += end();
            }
        } else if (what < 40) {
            text += long_line();
            text += end();
        } else {
            text += kOthers[percent(random) % 4];
            text += end();
        }
        if (percent(random) == 0 && percent(random) < 20)
            text += '\x1a';
    }
    if (percent(random) < 50)
        text += kFirst; // a last line without a line end
    return text;
}

} // namespace tarv::test
