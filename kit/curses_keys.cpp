/*
 * Builds, on first use, the table that turns curses key codes into PC key values. Arrows, paging
 * and editing keys map directly, the keypad corners and Find, Select and Beg map to the PC keys at
 * those places, and F1 to F12 come last.
 */
#include "kit/curses_keys.hpp"

#define NCURSES_NOMACROS
#include <curses.h>

namespace tarv::kit {

const std::vector<std::pair<int, Key>>& standard_curses_keys() {
    // The lambda runs on the first call only, and later calls return the same vector, so a caller
    // may keep the reference.
    static const std::vector<std::pair<int, Key>> table = [] {
        std::vector<std::pair<int, Key>> t = {
            {KEY_UP, key::Up},
            {KEY_DOWN, key::Down},
            {KEY_LEFT, key::Left},
            {KEY_RIGHT, key::Right},
            {KEY_HOME, key::Home},
            {KEY_END, key::End},
            {KEY_PPAGE, key::PgUp},
            {KEY_NPAGE, key::PgDn},
            {KEY_IC, key::Ins},
            {KEY_DC, key::Del},
            {KEY_BACKSPACE, key::Backspace},
            {KEY_BTAB, key::ShiftTab},
            {KEY_ENTER, key::Enter},
            {KEY_A1, key::Home},
            {KEY_A3, key::PgUp},
            {KEY_C1, key::End},
            {KEY_C3, key::PgDn},
            {KEY_FIND, key::Home},
            {KEY_SELECT, key::End},
            {KEY_BEG, key::Home},
        };
        for (int n = 1; n <= 12; ++n)
            t.emplace_back(KEY_F(n), function_key(n));
        return t;
    }();
    return table;
}

} // namespace tarv::kit
