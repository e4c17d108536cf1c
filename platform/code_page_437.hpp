#pragma once
// Code page 437, the character set every program of the suite works in, and the Unicode
// characters its bytes stand for. The window kit draws with it; the console programs write it
// out as UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

namespace tarv::platform {

// The Unicode character a CP437 byte is drawn as (0x01-0x1F and 0x7F as the IBM glyphs; 0x00 as
// a blank).
char32_t cp437_to_unicode(std::uint8_t byte);

// One Unicode character as UTF-8.
void append_utf8(std::string& out, char32_t ch);

// CP437 text as UTF-8, every byte as its glyph.
std::string cp437_to_utf8(std::string_view text);

} // namespace tarv::platform
