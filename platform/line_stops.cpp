#include "platform/line_stops.hpp"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TARV_HAVE_AVX2_PATH 1
#endif

namespace tarv::platform {
namespace {

constexpr char kCtrlZ = 0x1A;

// One block's LFs, CRs and Ctrl-Zs, a bit per byte.
struct BlockBytes {
    std::uint64_t lf;
    std::uint64_t cr;
    std::uint64_t ctrl_z;
};

// The stops of a block; `cr_before` is 1 when the byte before the block is a CR.
std::uint64_t stops_of(const BlockBytes& b, std::uint64_t cr_before) {
    return b.cr | b.ctrl_z | (b.lf & ~(b.cr << 1 | cr_before));
}

#if defined(__SSE2__)
std::uint64_t matches16(__m128i block, char c) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

BlockBytes block_bytes(const char* p) {
    BlockBytes b{0, 0, 0};
    for (unsigned part = 0; part < 4; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        b.lf |= matches16(v, '\n') << (16 * part);
        b.cr |= matches16(v, '\r') << (16 * part);
        b.ctrl_z |= matches16(v, kCtrlZ) << (16 * part);
    }
    return b;
}
#else
BlockBytes block_bytes(const char* p) {
    BlockBytes b{0, 0, 0};
    for (std::size_t i = 0; i < kStopBlock; ++i) {
        b.lf |= static_cast<std::uint64_t>(p[i] == '\n') << i;
        b.cr |= static_cast<std::uint64_t>(p[i] == '\r') << i;
        b.ctrl_z |= static_cast<std::uint64_t>(p[i] == kCtrlZ) << i;
    }
    return b;
}
#endif

// Marks whole blocks; the CR carry of the last one.
std::uint64_t mark_blocks(const char* bytes, std::size_t blocks, std::uint64_t* words) {
    std::uint64_t carry = 0;
    for (std::size_t w = 0; w < blocks; ++w) {
        const BlockBytes b = block_bytes(bytes + w * kStopBlock);
        words[w] = stops_of(b, carry);
        carry = b.cr >> 63;
    }
    return carry;
}

#if defined(TARV_HAVE_AVX2_PATH)
// Two 32-byte compares per byte kind where the processor has them: the pass runs over every
// byte the reader takes in.
__attribute__((target("avx2"))) std::uint64_t matches32(__m256i block, char c) {
    return static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(block, _mm256_set1_epi8(c))));
}

__attribute__((target("avx2"))) std::uint64_t
mark_blocks_avx2(const char* bytes, std::size_t blocks, std::uint64_t* words) {
    std::uint64_t carry = 0;
    for (std::size_t w = 0; w < blocks; ++w) {
        const char* p = bytes + w * kStopBlock;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const BlockBytes b{matches32(low, '\n') | matches32(high, '\n') << 32,
                           matches32(low, '\r') | matches32(high, '\r') << 32,
                           matches32(low, kCtrlZ) | matches32(high, kCtrlZ) << 32};
        words[w] = stops_of(b, carry);
        carry = b.cr >> 63;
    }
    return carry;
}

bool has_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

} // namespace

void mark_line_stops(const char* bytes, std::size_t size, std::uint64_t* words) {
    const std::size_t blocks = size / kStopBlock;
#if defined(TARV_HAVE_AVX2_PATH)
    const std::uint64_t carry =
        has_avx2() ? mark_blocks_avx2(bytes, blocks, words) : mark_blocks(bytes, blocks, words);
#else
    const std::uint64_t carry = mark_blocks(bytes, blocks, words);
#endif
    // A last short block is copied out, so that no load reaches past the bytes given; the
    // blanks behind its end are no stops.
    const std::size_t rest = size % kStopBlock;
    if (rest != 0) {
        char tail[kStopBlock];
        std::memset(tail, ' ', sizeof tail);
        std::memcpy(tail, bytes + blocks * kStopBlock, rest);
        words[blocks] = stops_of(block_bytes(tail), carry);
    }
}

} // namespace tarv::platform
