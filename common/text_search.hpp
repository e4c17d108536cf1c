#pragma once
// The two steps of a search that ignores the case of a-z: text is upper-cased while it is
// copied into the caller's buffer, then searched for an upper-case string. Both go 16 bytes at
// a time where the processor allows it; a search runs them over every entry of a catalog.

#include <cstddef>
#include <string_view>

namespace tarv {

// Copies `text` to `to` with a-z turned into A-Z; every other byte (those of 0x80 and above
// included) is kept as it is, as to_upper does. Returns the position behind the copy.
char* copy_upper(std::string_view text, char* to);

// Where `needle` first occurs in `text` (0 for an empty needle), or npos: the answer of
// std::string_view::find, by a quicker way for texts of some length.
std::size_t find_text(std::string_view text, std::string_view needle);

// Where `needle` first occurs in `text` read with a-z as A-Z (0 for an empty needle), or npos:
// find_text on the upper-cased copy, without the copy. Only the bytes compared are turned.
std::size_t find_upper(std::string_view text, std::string_view needle);

// Bytes past the end of a text that find_upper_in_held may read (and never heeds).
inline constexpr std::size_t kSearchSlack = 16;

// find_upper for a short text in a buffer that holds kSearchSlack bytes behind it (a line a
// text reader delivered): whole blocks are read over its end, so that no position is compared a
// byte at a time.
std::size_t find_upper_in_held(std::string_view text, std::string_view needle);

} // namespace tarv
