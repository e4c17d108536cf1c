#include "kit/keys.hpp"

#include <cctype>
#include <string>

namespace tarv::kit {
namespace {

// Scan codes of the US keyboard for the printable ASCII characters 0x20-0x7E.
constexpr std::uint8_t kScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  //  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0-9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                                        // :;<=>?@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // N-Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                                              // [\]^_`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // a-m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // n-z
    0x1A, 0x2B, 0x1B, 0x29,                                                                          // {|}~
};

constexpr Key make_key(std::uint8_t scan, std::uint8_t ch) {
    return static_cast<Key>((scan << 8) | ch);
}

struct NamedKey {
    std::string_view name;
    Key key;
};

constexpr NamedKey kNames[] = {
    {"Esc", key::Esc},           {"Enter", key::Enter},         {"Tab", key::Tab},
    {"Shift-Tab", key::ShiftTab}, {"Backspace", key::Backspace}, {"Space", key::Space},
    {"Home", key::Home},         {"Up", key::Up},               {"PgUp", key::PgUp},
    {"Left", key::Left},         {"Right", key::Right},         {"End", key::End},
    {"Down", key::Down},         {"PgDn", key::PgDn},           {"Ins", key::Ins},
    {"Del", key::Del},           {"Ctrl-Left", key::CtrlLeft},  {"Ctrl-Right", key::CtrlRight},
    {"Ctrl-End", key::CtrlEnd},  {"Ctrl-PgDn", key::CtrlPgDn},  {"Ctrl-Home", key::CtrlHome},
    {"Ctrl-PgUp", key::CtrlPgUp}, {"Ctrl-Up", key::CtrlUp},     {"Ctrl-Down", key::CtrlDown},
};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

Key function_key(int n) {
    if (n >= 1 && n <= 10)
        return make_key(static_cast<std::uint8_t>(0x3A + n), 0);
    if (n == 11)
        return key::F11;
    if (n == 12)
        return key::F12;
    return key::None;
}

Key char_key(std::uint8_t ch) {
    switch (ch) {
    case 8:
    case 127:
        return key::Backspace;
    case 9:
        return key::Tab;
    case 13:
        return key::Enter;
    case 27:
        return key::Esc;
    default:
        break;
    }
    if (ch >= 1 && ch <= 26)
        return make_key(kScan['a' + ch - 1 - 0x20], ch);
    if (ch >= 0x20 && ch < 0x7F)
        return make_key(kScan[ch - 0x20], ch);
    return make_key(0, ch);
}

Key alt_key(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalpha(c))
        return make_key(kScan[std::tolower(c) - 0x20], 0);
    if (c >= '1' && c <= '9')
        return make_key(static_cast<std::uint8_t>(0x78 + (c - '1')), 0);
    if (c == '0')
        return make_key(0x81, 0);
    return key::None;
}

Key ctrl_key(char letter) {
    const auto c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(letter)));
    if (c < 'a' || c > 'z')
        return key::None;
    return make_key(kScan[c - 0x20], static_cast<std::uint8_t>(c - 'a' + 1));
}

std::optional<Key> key_from_name(std::string_view name) {
    for (const auto& n : kNames)
        if (equal_ignoring_case(n.name, name))
            return n.key;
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
