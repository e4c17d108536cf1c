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

// Where to mark the lines that begin with a character: bit i of words[i / 64] is set when
// bytes[i] is `c` and bytes[i - 1] an LF or a CR (bytes[0] is never marked: what stands before
// it is not known). No marks are made when `words` is null.
struct LineStartMarks {
    char c = 0;
    std::uint64_t* words = nullptr;
};

// Sets bit i of words[i / 64] (counting from the lowest bit) when bytes[i] stops a line: an LF,
// a CR or a Ctrl-Z, but not an LF right behind a CR (that one belongs to the CR's line end and
// is taken together with it). Every other bit below `size` is cleared, and so are the bits of
// the last word beyond `size`; the same holds for the marks. `bytes` need not be aligned.
// Returns the index of the first Ctrl-Z, or `size` when there is none.
std::size_t mark_line_stops(const char* bytes, std::size_t size, std::uint64_t* words,
                            const LineStartMarks& marks = {});

} // namespace tarv::platform
