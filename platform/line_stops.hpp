#pragma once
// Where lines stop: a bitmap of the bytes at which a line's characters end.
//
// The reader marks every byte it reads in one pass over the whole block it got from the file,
// so that finding the end of a line is a bit scan instead of a search from the line's start,
// and stepping from one line to the next is clearing the lowest bit of a word.

#include <cstddef>
#include <cstdint>

namespace tarv::platform {

inline constexpr std::size_t kStopBlock = 64; // bytes per bitmap word

// Words of bitmap that cover `size` bytes.
constexpr std::size_t stop_words(std::size_t size) {
    return (size + kStopBlock - 1) / kStopBlock;
}

// Sets bit i of words[i / 64] (counting from the lowest bit) when bytes[i] stops a line: an LF,
// a CR or a Ctrl-Z, but not an LF right behind a CR (that one belongs to the CR's line end and
// is taken together with it). Every other bit below `size` is cleared, and so are the bits of
// the last word beyond `size`. `bytes` need not be aligned.
void mark_line_stops(const char* bytes, std::size_t size, std::uint64_t* words);

} // namespace tarv::platform
