/*
 * Parses form-field masks into positions and decides what a position stores when a character is
 * typed. parse_mask makes one position per mask character, with a "<...>" group counting as one
 * position that holds its list. accept_char refuses control characters, applies the field's
 * upper-casing, accepts a blank anywhere, and then tests the character against the position's list
 * or its kCodes entry.
 */
#include "kit/mask.hpp"

#include <algorithm>

namespace tarv::kit {
namespace {

bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool is_letter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_printable(unsigned char c) {
    return c >= 0x20 && c <= 0x7E;
}
bool is_file_name_char(unsigned char c) {
    // These are the characters refused at an F position.
    static constexpr std::string_view kNotInNames = "*?;,=+<>|[]\"";
    return kNotInNames.find(static_cast<char>(c)) == std::string_view::npos;
}
bool is_anything(unsigned char) {
    return true;
}

struct MaskCode {
    char code;
    bool (*accepts)(unsigned char);
    bool stores_upper;
};

// Looked up by code; a code with no entry here and other than '<' accepts every character not
// refused earlier.
constexpr MaskCode kCodes[] = {
    {'#', is_digit, false},     {'%', is_digit, false}, // the blank is accepted everywhere
    {'*', is_printable, false}, {'U', is_letter, true}, {'F', is_file_name_char, false},
};

char to_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::vector<MaskPosition> parse_mask(std::string_view mask) {
    std::vector<MaskPosition> positions;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] != '<') {
            positions.push_back({mask[i], {}});
            continue;
        }
        // For "<YN>#": close is 3, the list is "YN", i becomes 3 and the loop moves on to '#'. An
        // unclosed '<' takes the rest of the mask and ends the loop.
        const auto close = mask.find('>', i + 1);
        const auto end = close == std::string_view::npos ? mask.size() : close;
        positions.push_back({'<', std::string(mask.substr(i + 1, end - i - 1))});
        i = end;
    }
    return positions;
}

std::optional<char> accept_char(const MaskPosition& position, char typed, bool upper_case) {
    const auto c = static_cast<unsigned char>(typed);
    // Control characters and DEL are refused before any code is looked at.
    if (c < 0x20 || c == 0x7F)
        return std::nullopt;
    // Upper-casing comes before the test, so 'y' passes at "<YN>" when upper_case is set.
    if (upper_case)
        typed = to_upper(typed);
    if (typed == ' ')
        return typed;
    if (position.code == '<') {
        if (position.list.find(typed) != std::string::npos)
            return typed;
        return std::nullopt;
    }
    for (const auto& code : kCodes) {
        if (code.code != position.code)
            continue;
        if (!code.accepts(static_cast<unsigned char>(typed)))
            return std::nullopt;
        // U stores upper case even when the field itself does not upper-case.
        return code.stores_upper ? to_upper(typed) : typed;
    }
    return is_anything(c) ? std::optional<char>(typed) : std::nullopt;
}

bool is_uniform_mask(const std::vector<MaskPosition>& positions) {
    // True for an empty vector, since all_of over nothing never calls front().
    return std::all_of(positions.begin(), positions.end(),
                       [&](const MaskPosition& p) { return p == positions.front(); });
}

bool is_scrolling_mask(const std::vector<MaskPosition>& positions) {
    // An empty or single-position mask never scrolls.
    if (positions.size() < 2 || !is_uniform_mask(positions))
        return false;
    const char code = positions.front().code;
    return code == '*' || code == 'F' || code == 'U';
}

} // namespace tarv::kit
