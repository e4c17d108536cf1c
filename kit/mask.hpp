#pragma once
// Input masks of form fields: one code per character position.
//
//   #  a digit            %  a digit or a blank        *  any printable character
//   U  a letter or blank, stored in upper case
//   F  a character allowed in a file name: anything but * ? ; , = + < > | [ ] and the double
//      quote ('/' is allowed: it separates directories on this host)
//   <...>  one of the characters listed between the brackets
//
// A typed blank is accepted in every position; control characters are never stored; with the
// upper-case conversion a letter is upper-cased before it is tested.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::kit {

struct MaskPosition {
    char code = '*';
    std::string list; // the characters of a "<...>" position
    friend bool operator==(const MaskPosition&, const MaskPosition&) = default;
};

// The positions of a mask; an unclosed "<" takes the rest of the mask as its list.
std::vector<MaskPosition> parse_mask(std::string_view mask);

// The character stored when `typed` is typed at a position, or nothing when it is refused.
std::optional<char> accept_char(const MaskPosition& position, char typed, bool upper_case);

// True when every position has the same code and the mask holds free text or names (codes *, F
// and U) over more than one position: such a field scrolls over text longer than itself.
bool is_scrolling_mask(const std::vector<MaskPosition>& positions);

// True when all positions have one code (so characters may shift between positions).
bool is_uniform_mask(const std::vector<MaskPosition>& positions);

} // namespace tarv::kit
