#include "common/text_search.hpp"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarv {

namespace {

constexpr std::size_t kBlock = 16;
static_assert(kSearchSlack >= kBlock - 1, "a block read at the last candidate stays in the slack");

char upper_byte(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void upper_bytes(char* to, const char* from, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        to[i] = upper_byte(from[i]);
}

// Whether the needle stands at `at`, its first and last bytes being known to match already. A
// short needle (an entry marker) is compared without a call.
bool holds_inside(const char* at, std::string_view needle) {
    constexpr std::size_t kShort = 8;
    if (needle.size() <= kShort) {
        for (std::size_t i = 1; i + 1 < needle.size(); ++i) {
            if (at[i] != needle[i])
                return false;
        }
        return true;
    }
    return std::memcmp(at + 1, needle.data() + 1, needle.size() - 2) == 0;
}

// The plain search from position `from`: the first byte, the last one, then the rest.
std::size_t find_from(std::string_view text, std::string_view needle, std::size_t from) {
    const char first = needle.front();
    const char last = needle.back();
    const std::size_t tail = needle.size() - 1;
    for (std::size_t i = from; i + tail < text.size(); ++i) {
        if (text[i] == first && text[i + tail] == last && holds_inside(text.data() + i, needle))
            return i;
    }
    return std::string_view::npos;
}

// As holds_inside, each byte of the text a-z turned before it is compared.
bool holds_upper_inside(const char* at, std::string_view needle) {
    for (std::size_t k = 1; k + 1 < needle.size(); ++k) {
        if (upper_byte(at[k]) != needle[k])
            return false;
    }
    return true;
}

// The search of find_upper from position `from`, a byte at a time.
std::size_t find_upper_from(std::string_view text, std::string_view needle, std::size_t from) {
    const std::size_t tail = needle.size() - 1;
    for (std::size_t i = from; i + tail < text.size(); ++i) {
        if (upper_byte(text[i]) == needle.front() && upper_byte(text[i + tail]) == needle.back() &&
            holds_upper_inside(text.data() + i, needle))
            return i;
    }
    return std::string_view::npos;
}

#if defined(__SSE2__)

__m128i load(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// a-z as signed bytes lie between 0x60 and 0x7B; bytes of 0x80 and above are negative and stay.
__m128i upper_block(__m128i block) {
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8('a' - 1)),
                                        _mm_cmplt_epi8(block, _mm_set1_epi8('z' + 1)));
    return _mm_sub_epi8(block, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A')));
}

void upper_into(char* to, const char* from, std::size_t count) {
    if (count < kBlock) {
        upper_bytes(to, from, count);
        return;
    }
    std::size_t i = 0;
    for (; i + kBlock <= count; i += kBlock)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), upper_block(load(from + i)));
    // The last block ends at the end: it overlaps bytes already done, which come out the same.
    if (i < count)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + count - kBlock),
                         upper_block(load(from + count - kBlock)));
}

// 16 candidate positions at a time: those whose byte is the needle's first, whose byte half a
// needle further on is its middle one and whose byte a needle's length further on is its last.
// Only these are compared in full; with common letters at both ends the middle one keeps most
// false candidates away.
std::size_t find_in_blocks(std::string_view text, std::string_view needle) {
    const __m128i first = _mm_set1_epi8(needle.front());
    const std::size_t middle_at = needle.size() / 2;
    const __m128i middle = _mm_set1_epi8(needle[middle_at]);
    const __m128i last = _mm_set1_epi8(needle.back());
    const std::size_t tail = needle.size() - 1;
    const char* p = text.data();
    std::size_t i = 0;
    for (; i + tail + kBlock <= text.size(); i += kBlock) {
        const __m128i ends = _mm_and_si128(_mm_cmpeq_epi8(load(p + i), first),
                                           _mm_cmpeq_epi8(load(p + i + tail), last));
        const __m128i hits = _mm_and_si128(ends, _mm_cmpeq_epi8(load(p + i + middle_at), middle));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        while (mask != 0) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
            if (holds_inside(p + at, needle))
                return at;
            mask &= mask - 1;
        }
    }
    return find_from(text, needle, i);
}

// The candidates among the kBlock positions from `p`, a bit each: a-z turned, the needle's
// first byte there and its last byte `tail` further on.
unsigned upper_candidates(const char* p, __m128i first, __m128i last, std::size_t tail) {
    const __m128i ends = _mm_and_si128(_mm_cmpeq_epi8(upper_block(load(p)), first),
                                       _mm_cmpeq_epi8(upper_block(load(p + tail)), last));
    return static_cast<unsigned>(_mm_movemask_epi8(ends));
}

// The first of the candidates in `mask` (positions from `i`) where the needle stands, or npos.
std::size_t first_upper_hit(const char* p, std::size_t i, unsigned mask, std::string_view needle) {
    for (; mask != 0; mask &= mask - 1) {
        const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
        if (holds_upper_inside(p + at, needle))
            return at;
    }
    return std::string_view::npos;
}

// As find_in_blocks, each block upper-cased as it is loaded.
std::size_t find_upper_in_blocks(std::string_view text, std::string_view needle) {
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    const std::size_t tail = needle.size() - 1;
    const char* p = text.data();
    std::size_t i = 0;
    for (; i + tail + kBlock <= text.size(); i += kBlock) {
        const std::size_t at =
            first_upper_hit(p, i, upper_candidates(p + i, first, last, tail), needle);
        if (at != std::string_view::npos)
            return at;
    }
    return find_upper_from(text, needle, i);
}

// Every candidate position in blocks, those behind the last one masked off: the blocks read up
// to kBlock - 1 bytes past the text's end.
std::size_t find_upper_over_end(std::string_view text, std::string_view needle) {
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    const std::size_t tail = needle.size() - 1;
    const std::size_t candidates = text.size() - tail;
    const char* p = text.data();
    for (std::size_t i = 0; i < candidates; i += kBlock) {
        unsigned mask = upper_candidates(p + i, first, last, tail);
        if (candidates - i < kBlock)
            mask &= (1u << (candidates - i)) - 1;
        const std::size_t at = first_upper_hit(p, i, mask, needle);
        if (at != std::string_view::npos)
            return at;
    }
    return std::string_view::npos;
}

#else

std::size_t find_upper_over_end(std::string_view text, std::string_view needle) {
    return find_upper_from(text, needle, 0);
}

std::size_t find_upper_in_blocks(std::string_view text, std::string_view needle) {
    return find_upper_from(text, needle, 0);
}

void upper_into(char* to, const char* from, std::size_t count) {
    upper_bytes(to, from, count);
}

std::size_t find_in_blocks(std::string_view text, std::string_view needle) {
    return find_from(text, needle, 0);
}

#endif

} // namespace

char* copy_upper(std::string_view text, char* to) {
    upper_into(to, text.data(), text.size());
    return to + text.size();
}

std::size_t find_text(std::string_view text, std::string_view needle) {
    if (needle.empty())
        return 0;
    if (needle.size() > text.size())
        return std::string_view::npos;
    if (needle.size() == 1) {
        const void* at = std::memchr(text.data(), needle.front(), text.size());
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data())
                  : std::string_view::npos;
    }
    return find_in_blocks(text, needle);
}

std::size_t find_upper(std::string_view text, std::string_view needle) {
    if (needle.empty())
        return 0;
    if (needle.size() > text.size())
        return std::string_view::npos;
    return find_upper_in_blocks(text, needle);
}

std::size_t find_upper_in_held(std::string_view text, std::string_view needle) {
    if (needle.empty())
        return 0;
    if (needle.size() > text.size())
        return std::string_view::npos;
    return find_upper_over_end(text, needle);
}

} // namespace tarv
