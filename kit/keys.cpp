/*
 * Resolves readable key names: first a fixed table compared without regard to case, then the
 * F-number, Alt- and Ctrl- forms built by function_key, alt_key and ctrl_key. A name none of these
 * accept gives nothing.
 */
#include "kit/keys.hpp"

#include <cctype>
#include <string>

namespace tarv::kit {
namespace {

struct NamedKey {
    std::string_view name;
    Key key;
};

// Searched in order, matching the whole name regardless of case, so "pgdn" and "PGDN" both give
// PgDn.
constexpr NamedKey kNames[] = {
    {"Esc", key::Esc},
    {"Enter", key::Enter},
    {"Tab", key::Tab},
    {"Shift-Tab", key::ShiftTab},
    {"Backspace", key::Backspace},
    {"Alt-Backspace", key::AltBackspace},
    {"Space", key::Space},
    {"Home", key::Home},
    {"Up", key::Up},
    {"PgUp", key::PgUp},
    {"Left", key::Left},
    {"Right", key::Right},
    {"End", key::End},
    {"Down", key::Down},
    {"PgDn", key::PgDn},
    {"Ins", key::Ins},
    {"Del", key::Del},
    {"Ctrl-Left", key::CtrlLeft},
    {"Ctrl-Right", key::CtrlRight},
    {"Ctrl-End", key::CtrlEnd},
    {"Ctrl-PgDn", key::CtrlPgDn},
    {"Ctrl-Home", key::CtrlHome},
    {"Ctrl-PgUp", key::CtrlPgUp},
    {"Ctrl-Up", key::CtrlUp},
    {"Ctrl-Down", key::CtrlDown},
};

// tolower is given the byte as unsigned char, so bytes above 0x7F are not passed as negative
// values.
bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::optional<Key> key_from_name(std::string_view name) {
    for (const auto& n : kNames)
        if (equal_ignoring_case(n.name, name))
            return n.key;
    // Everything after the F must be a digit: "F10" gives n = 10, while "F0", "F13" or "F1a" give
    // nothing.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        int n = 0;
        for (const char c : name.substr(1)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            n = n * 10 + (c - '0');
        }
        const Key k = function_key(n);
        return k == key::None ? std::nullopt : std::optional<Key>(k);
    }
    // Exactly one character follows the prefix: "alt-x" gives alt_key('x'), while "Alt-." gives
    // nothing because alt_key returns None.
    if (name.size() == 5 && equal_ignoring_case(name.substr(0, 4), "Alt-")) {
        const Key k = alt_key(name[4]);
        return k == key::None ? std::nullopt : std::optional<Key>(k);
    }
    if (name.size() == 6 && equal_ignoring_case(name.substr(0, 5), "Ctrl-")) {
        const Key k = ctrl_key(name[5]);
        return k == key::None ? std::nullopt : std::optional<Key>(k);
    }
    return std::nullopt;
}

} // namespace tarv::kit
