/*
 * Small ASCII text helpers: trimming, padding, uppercasing, cutting fixed-width pieces, parsing
 * clamped decimals and appending decimals padded as printf's width and fill place them. The
 * std::string overloads delegate to the string_view ones, so each trimming rule lives in one
 * place. Character tests ignore the locale.
 */
#include "common/text.hpp"

#include <algorithm>
#include <limits>

namespace tarv {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

char upper_char(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

void strip_trailing(std::string& text, char c) {
    text.resize(strip_trailing(std::string_view(text), c).size());
}

void strip_leading(std::string& text, char c) {
    const std::size_t keep = strip_leading(std::string_view(text), c).size();
    text.erase(0, text.size() - keep);
}

void pad_right(std::string& text, std::size_t width, char fill) {
    // Trailing blanks go first, so "AB  " padded to 5 with '.' becomes "AB...".
    strip_trailing(text, ' ');
    if (text.size() < width)
        text.append(width - text.size(), fill);
}

void right_justify(std::string& text, std::size_t width, char fill) {
    if (text.size() < width)
        text.insert(0, width - text.size(), fill);
}

void clean_line(std::string& text) {
    text.resize(clean_line(std::string_view(text)).size());
}

void cut_pieces(std::string_view src, std::initializer_list<Piece> pieces) {
    for (const Piece& piece : pieces) {
        // A zero or negative count clears its destination without consuming source; once the
        // source runs out, later pieces get empty strings.
        if (piece.count <= 0) {
            piece.dest->clear();
            continue;
        }
        const std::size_t take = std::min(static_cast<std::size_t>(piece.count), src.size());
        piece.dest->assign(src.substr(0, take));
        src.remove_prefix(take);
    }
}

namespace {

// Leading digits after blanks and a sign, clamped to [low, high].
template <typename Int>
Int clamped_decimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate the magnitude as a negative number: its range reaches the lowest value.
    constexpr Int low = std::numeric_limits<Int>::min();
    constexpr Int high = std::numeric_limits<Int>::max();
    Int value = 0;
    bool clamped = false;
    for (; i < text.size() && is_digit(text[i]); ++i) {
        const Int digit = static_cast<Int>(text[i] - '0');
        if (clamped)
            continue;
        // Checked before multiplying: value*10 - digit stays at or above low only while value >=
        // (low + digit)/10, which truncates toward zero. For int32 at value -214748364, digit 9
        // gives the bound -214748363 and clamps, while digit 8 passes and yields exactly low.
        if (value < (low + digit) / 10) {
            clamped = true;
            value = low;
            continue;
        }
        value = static_cast<Int>(value * 10 - digit);
    }
    if (negative)
        return value;
    // A positive value equal to low has no positive counterpart, so it becomes high: "3000000000"
    // as int32 gives 2147483647.
    return value < -high ? high : static_cast<Int>(-value);
}

} // namespace

std::int32_t decimal_value(std::string_view text) {
    return clamped_decimal<std::int32_t>(text);
}

std::int64_t decimal_value64(std::string_view text) {
    return clamped_decimal<std::int64_t>(text);
}

void to_upper(std::string& text) {
    for (char& c : text)
        c = upper_char(c);
}

std::string upper(std::string_view text) {
    std::string result(text);
    to_upper(result);
    return result;
}

void append_decimal(std::string& text, std::int64_t value, std::size_t width, char fill) {
    // Digits from the right end of a buffer, then the sign and fill as printf places them.
    char buffer[48];
    char* const end = buffer + sizeof buffer;
    char* p = end;
    const bool negative = value < 0;
    std::uint64_t rest =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const std::size_t used = static_cast<std::size_t>(end - p) + (negative ? 1 : 0);
    const std::size_t pad = used < width ? width - used : 0;
    // Zero fill goes after the sign and blank fill before it: -42 in width 6 gives "-00042" or "
    // -42".
    if (negative && fill == '0')
        text.push_back('-');
    if (pad > 0)
        text.append(pad, fill);
    if (negative && fill != '0')
        text.push_back('-');
    text.append(p, static_cast<std::size_t>(end - p));
}

} // namespace tarv
