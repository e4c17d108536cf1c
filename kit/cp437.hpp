#pragma once
// Code page 437, the character set every program of the suite works in, and its Unicode forms.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarv::kit {

// The Unicode character a CP437 byte is drawn as (0x01-0x1F and 0x7F as the IBM glyphs; 0x00 as
// a blank).
char32_t cp437_to_unicode(std::uint8_t byte);

// The CP437 byte for a Unicode character, or nothing when code page 437 has no such character.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// Glyphs of the terminal's line-drawing set, for terminals that cannot show Unicode.
enum class LineGlyph : std::uint8_t {
    None,
    HLine,
    VLine,
    ULCorner,
    URCorner,
    LLCorner,
    LRCorner,
    LTee,
    RTee,
    TTee,
    BTee,
    Plus,
    Board,
    Block,
    Bullet,
    Diamond,
    Degree,
    PlusMinus,
    LessEqual,
    GreaterEqual,
    Pi,
    Sterling,
    UArrow,
    DArrow,
    LArrow,
    RArrow
};

// How to draw a byte without Unicode: a line-drawing glyph where there is one, and always a
// plain ASCII character (box lines as + - |, shades as #, letters without accents).
struct Fallback {
    LineGlyph glyph;
    char ascii;
};
Fallback cp437_fallback(std::uint8_t byte);

// CP437 text as UTF-8, and UTF-8 text as CP437 (characters without a CP437 form become '?').
std::string cp437_to_utf8(std::string_view text);
std::string utf8_to_cp437(std::string_view text);
// One Unicode character as UTF-8.
void append_utf8(std::string& out, char32_t ch);

} // namespace tarv::kit
