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

constexpr std::uint8_t key_char(Key k) { return static_cast<std::uint8_t>(k & 0xFF); }
constexpr std::uint8_t key_scan(Key k) { return static_cast<std::uint8_t>(k >> 8); }

// The key of F1..F12, or key::None for another number.
Key function_key(int n);
// The key a character produces: a printable ASCII character with its US-keyboard scan code,
// control characters as Ctrl-letter, Tab, Enter, Backspace (also DEL, 127) and Esc, other CP437
// bytes with scan code 0.
Key char_key(std::uint8_t ch);
// Alt with a letter (either case) or digit; key::None for other characters.
Key alt_key(char ch);
// Ctrl with a letter (either case): character 1-26 with the letter's scan code.
Key ctrl_key(char letter);

// What "wait for a key" returns: the character when there is one, else minus the scan code.
constexpr int key_code(Key k) { return key_char(k) != 0 ? key_char(k) : -static_cast<int>(key_scan(k)); }

// Readable names: "Esc", "Enter", "F1", "PgDn", "Ctrl-PgUp", "Alt-O", "Ctrl-S", "Shift-Tab", ...
std::optional<Key> key_from_name(std::string_view name);

} // namespace tarv::kit
