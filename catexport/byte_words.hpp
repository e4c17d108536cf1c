#pragma once
// Eight bytes of text looked at as one 64-bit word: whether any of them is a given byte, or below
// a given value. The tests are exact (no false hits), so a word that passes holds none.

#include <cstddef>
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

inline std::uint32_t load4(const char* bytes) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// A word made of the last bytes of a text of `size` bytes (1 or more): its last eight bytes, or
// for a shorter text its bytes with some of them twice, so that every byte of the word is one of
// the text's and every byte of the text (of the last eight) is in the word. A test for any byte
// of a kind is then exact on it. Fixed-size loads only: a copy of a variable length would be a
// call, and a stall when the word is read back.
inline std::uint64_t load_last(const char* bytes, std::size_t size) {
    if (size >= 8)
        return load(bytes + size - 8);
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (size >= 4) {
        low = load4(bytes);
        high = load4(bytes + size - 4);
    } else {
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
        };
        low = byte(0) | byte(size / 2) << 8 | byte(size - 1) << 16 | byte(size - 1) << 24;
        high = low;
    }
    return static_cast<std::uint64_t>(high) << 32 | low;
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

// Sixteen bytes at once, where the compiler makes vector instructions of it (SSE2 on every
// x86-64): a comparison gives 0xFF in each byte that matches.
using Block = unsigned char __attribute__((vector_size(16)));
inline constexpr std::size_t kBlockSize = sizeof(Block);

inline Block load_block(const char* bytes) {
    Block block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

// Sixteen bytes made of the last bytes of a text of `size` bytes (1 or more), as load_last makes
// eight: every byte of the block is one of the text's, and every one of its last sixteen is in it.
inline Block load_last_block(const char* bytes, std::size_t size) {
    if (size >= kBlockSize)
        return load_block(bytes + size - kBlockSize);
    std::uint64_t halves[2];
    halves[0] = load_last(bytes, size < 8 ? size : 8);
    halves[1] = load_last(bytes, size);
    Block block;
    std::memcpy(&block, halves, sizeof block);
    return block;
}

// Whether any byte of a comparison's result is set.
inline bool any(Block matches) {
    std::uint64_t halves[2];
    std::memcpy(halves, &matches, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

} // namespace tarv::catexport::byte_words
