#pragma once
// How catalog text goes out: code page 437 converted to UTF-8, or the bytes as they are.

#include <string>
#include <string_view>

namespace tarv::catexport {

enum class TextMode { Utf8, Bytes };

// Appends catalog text in the mode. In UTF-8 the bytes 0x80-0xFF become the characters code
// page 437 gives them; the ASCII bytes, control characters included, stay themselves (a tab is a
// tab in a spreadsheet, not a glyph).
void append_text(std::string& out, std::string_view text, TextMode mode);

// The UTF-8 form of a byte 0x80-0xFF: the character code page 437 gives it (two or three bytes).
std::string_view high_byte_utf8(unsigned char byte);

} // namespace tarv::catexport
