#pragma once
// Eight bytes of text looked at as one 64-bit word: whether any of them is a given byte, or below
// a given value. The tests are exact (no false hits), so a word that passes holds none.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarv::catexport::byte_words {

inline constexpr std::uint64_t kOnes = 0x0101010101010101u;
inline constexpr std::uint64_t kTops = 0x8080808080808080u;

inline std::uint64_t load(const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Non-zero when a byte of the word is 0x00. Exact: the borrow that could make a false hit runs
// only above a true one.
inline std::uint64_t has_zero(std::uint64_t word) {
    return (word - kOnes) & ~word & kTops;
}

inline std::uint64_t has_byte(std::uint64_t word, unsigned char byte) {
    return has_zero(word ^ (byte * kOnes));
}

// Non-zero when a byte of the word is below `limit` (at most 0x80).
inline std::uint64_t has_below(std::uint64_t word, unsigned char limit) {
    return (word - limit * kOnes) & ~word & kTops;
}

} // namespace tarv::catexport::byte_words
