#pragma once
// Text helpers: trimming, padding and cutting of 8-bit text in place.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tarv {

// Removes every occurrence of c at the end of the text.
void strip_trailing(std::string& text, char c);
inline std::string_view strip_trailing(std::string_view text, char c) {
    while (!text.empty() && text.back() == c)
        text.remove_suffix(1);
    return text;
}
// Removes every occurrence of c at the start of the text.
void strip_leading(std::string& text, char c);
inline std::string_view strip_leading(std::string_view text, char c) {
    while (!text.empty() && text.front() == c)
        text.remove_prefix(1);
    return text;
}
// Removes trailing blanks, then fills with `fill` up to width; a longer text stays longer.
void pad_right(std::string& text, std::size_t width, char fill);
// Moves a shorter text right to width, filling the left with `fill`; a longer one stays.
void right_justify(std::string& text, std::size_t width, char fill);
// Strips trailing line feeds, carriage returns, line feeds again, then blanks.
// Without its leading and trailing blanks.
inline std::string_view trimmed(std::string_view text) {
    return strip_trailing(strip_leading(text, ' '), ' ');
}

void clean_line(std::string& text);
inline std::string_view clean_line(std::string_view text) {
    text = strip_trailing(text, '\n');
    text = strip_trailing(text, '\r');
    text = strip_trailing(text, '\n');
    return strip_trailing(text, ' ');
}
// One piece of cut_pieces: take `count` characters into `dest`.
struct Piece {
    int count;
    std::string* dest;
};
// Takes the pieces from src in order; a piece ends early where src ends, and every later piece
// is then empty; a negative count gives an empty piece and takes nothing.
void cut_pieces(std::string_view src, std::initializer_list<Piece> pieces);

// The signed value of the leading decimal digits after optional blanks and a sign; 0 when there
// are none. Values beyond the 32-bit range are clamped to it.
std::int32_t decimal_value(std::string_view text);
// The same for 64-bit values (byte offsets), clamped to the 64-bit range.
std::int64_t decimal_value64(std::string_view text);

// Appends a value in decimal, right-justified to at least `width` characters with `fill` (as
// printf's "%0*lld" with '0', "%*lld" with a blank).
void append_decimal(std::string& text, std::int64_t value, std::size_t width = 0, char fill = '0');

void to_upper(std::string& text);
std::string upper(std::string_view text);

} // namespace tarv
