#pragma once
// A short header cell's bytes of interest, a bit per byte, taken from one 16-byte load: the
// field rules then find a character or cut blanks off an end by a bit scan instead of a loop
// that stops at a different byte for every entry.

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarv {

// Bytes loaded from a cell's start: the cell must have this many bytes readable from its start
// (its own characters and whatever follows them).
inline constexpr std::size_t kCellLoad = 16;

struct CellBits {
    std::uint32_t blank = 0;
    std::uint32_t dot = 0;
    std::uint32_t slash = 0;
    std::uint32_t bracket = 0; // ']'
    std::uint32_t comma = 0;
};

#if defined(__SSE2__)
inline CellBits cell_bits(const char* p) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto where = [bytes](char c) {
        return static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
    };
    return {where(' '), where('.'), where('/'), where(']'), where(',')};
}
#else
inline CellBits cell_bits(const char* p) {
    CellBits bits;
    for (std::size_t i = 0; i < kCellLoad; ++i) {
        const std::uint32_t bit = std::uint32_t{1} << i;
        bits.blank |= p[i] == ' ' ? bit : 0;
        bits.dot |= p[i] == '.' ? bit : 0;
        bits.slash |= p[i] == '/' ? bit : 0;
        bits.bracket |= p[i] == ']' ? bit : 0;
        bits.comma |= p[i] == ',' ? bit : 0;
    }
    return bits;
}
#endif

// The bits of positions below n (n at most kCellLoad).
constexpr std::uint32_t bits_below(std::size_t n) {
    return (std::uint32_t{1} << n) - 1;
}

// The position of the lowest bit set; `none` when no bit is.
constexpr std::size_t first_bit(std::uint32_t bits, std::size_t none) {
    return bits == 0 ? none : static_cast<std::size_t>(std::countr_zero(bits));
}

// The position behind the highest bit set; `none` when no bit is.
constexpr std::size_t end_of_bits(std::uint32_t bits, std::size_t none) {
    return bits == 0 ? none : static_cast<std::size_t>(32 - std::countl_zero(bits));
}

} // namespace tarv
