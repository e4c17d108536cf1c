#pragma once
// Keys as the PC keyboard delivers them: a 16-bit value with the scan code in the high byte and
// the character in the low byte (0 for keys without a character: function keys, arrows, Alt).

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarv::kit {

using Key = std::uint16_t;

namespace key {
constexpr Key None = 0x0000;
constexpr Key Esc = 0x011B;
constexpr Key Enter = 0x1C0D;
constexpr Key Tab = 0x0F09;
constexpr Key ShiftTab = 0x0F00;
constexpr Key Backspace = 0x0E08;
constexpr Key AltBackspace = 0x0E00; // Esc then DEL or Ctrl-H on a terminal
constexpr Key Space = 0x3920;
constexpr Key F1 = 0x3B00;
constexpr Key F10 = 0x4400;
constexpr Key F11 = 0x8500;
constexpr Key F12 = 0x8600;
constexpr Key Home = 0x4700;
constexpr Key Up = 0x4800;
constexpr Key PgUp = 0x4900;
constexpr Key Left = 0x4B00;
constexpr Key Right = 0x4D00;
constexpr Key End = 0x4F00;
constexpr Key Down = 0x5000;
constexpr Key PgDn = 0x5100;
constexpr Key Ins = 0x5200;
constexpr Key Del = 0x5300;
constexpr Key CtrlLeft = 0x7300;
constexpr Key CtrlRight = 0x7400;
constexpr Key CtrlEnd = 0x7500;
constexpr Key CtrlPgDn = 0x7600;
constexpr Key CtrlHome = 0x7700;
constexpr Key CtrlPgUp = 0x8400;
constexpr Key CtrlUp = 0x8D00;
constexpr Key CtrlDown = 0x9100;
// Not a keyboard key: the input has ended (scripted keys ran out, or the terminal is gone).
// Every loop of the kit leaves as it does on Esc, and does not come back for more keys.
constexpr Key EndOfInput = 0xFFFF;
} // namespace key

constexpr std::uint8_t key_char(Key k) {
    return static_cast<std::uint8_t>(k & 0xFF);
}
constexpr std::uint8_t key_scan(Key k) {
    return static_cast<std::uint8_t>(k >> 8);
}
constexpr Key make_key(std::uint8_t scan, std::uint8_t ch) {
    return static_cast<Key>((scan << 8) | ch);
}

namespace detail {
// Scan codes of the US keyboard for the printable ASCII characters 0x20-0x7E.
inline constexpr std::uint8_t kScan[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33,
    0x0C, 0x34, 0x35,                                           //  !"#$%&'()*+,-./
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, // 0-9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                   // :;<=>?@
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, // N-Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                           // [\]^_`
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, // a-m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, // n-z
    0x1A, 0x2B, 0x1B, 0x29,                                                       // {|}~
};
constexpr char lower_ascii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace detail

// The key of F1..F12, or key::None for another number.
constexpr Key function_key(int n) {
    if (n >= 1 && n <= 10)
        return make_key(static_cast<std::uint8_t>(0x3A + n), 0);
    if (n == 11)
        return key::F11;
    if (n == 12)
        return key::F12;
    return key::None;
}

// The key a character produces: a printable ASCII character with its US-keyboard scan code,
// control characters as Ctrl-letter, Tab, Enter, Backspace (also DEL, 127) and Esc, other CP437
// bytes with scan code 0.
constexpr Key char_key(std::uint8_t ch) {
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
        return make_key(detail::kScan['a' + ch - 1 - 0x20], ch);
    if (ch >= 0x20 && ch < 0x7F)
        return make_key(detail::kScan[ch - 0x20], ch);
    return make_key(0, ch);
}

// Alt with a letter (either case) or digit; key::None for other characters.
constexpr Key alt_key(char ch) {
    const char c = detail::lower_ascii(ch);
    if (c >= 'a' && c <= 'z')
        return make_key(detail::kScan[c - 0x20], 0);
    if (c >= '1' && c <= '9')
        return make_key(static_cast<std::uint8_t>(0x78 + (c - '1')), 0);
    if (c == '0')
        return make_key(0x81, 0);
    return key::None;
}

// Ctrl with a letter (either case): character 1-26 with the letter's scan code.
constexpr Key ctrl_key(char letter) {
    const char c = detail::lower_ascii(letter);
    if (c < 'a' || c > 'z')
        return key::None;
    return make_key(detail::kScan[c - 0x20], static_cast<std::uint8_t>(c - 'a' + 1));
}

// The key's character upper-cased when it is a lower-case letter (keys the programs take in
// either case); 0 for keys without a character.
constexpr char key_letter(Key k) {
    const char c = static_cast<char>(key_char(k));
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Readable names: "Esc", "Enter", "F1", "PgDn", "Ctrl-PgUp", "Alt-O", "Ctrl-S", "Shift-Tab", ...
std::optional<Key> key_from_name(std::string_view name);

} // namespace tarv::kit
