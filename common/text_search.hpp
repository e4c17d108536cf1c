#pragma once
// Searching entry text for a string without regard to the case of a-z: the text is upper-cased
// while it is gathered into a buffer that is reused from entry to entry, then searched for the
// upper-case string. Both steps go 16 bytes at a time where the processor allows it.

#include <cstddef>
#include <string_view>

namespace tarv {

// Copies `text` to `to` with a-z turned into A-Z; every other byte (those of 0x80 and above
// included) is kept as it is, as to_upper does. Returns the position behind the copy.
char* copy_upper(std::string_view text, char* to);

// Where `needle` first occurs in `text` (0 for an empty needle), or npos: the answer of
// std::string_view::find, by a quicker way for texts of some length.
std::size_t find_text(std::string_view text, std::string_view needle);

} // namespace tarv
