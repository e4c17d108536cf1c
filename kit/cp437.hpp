#pragma once
// Code page 437 on the screen: Unicode typed back to CP437, and stand-ins for terminals without
// Unicode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/code_page_437.hpp"

namespace tarv::kit {

// The table itself lives below the kit, where the console programs reach it too.
using platform::append_utf8;
using platform::cp437_to_unicode;
using platform::cp437_to_utf8;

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

// UTF-8 text as CP437 (characters without a CP437 form become '?').
std::string utf8_to_cp437(std::string_view text);

} // namespace tarv::kit
