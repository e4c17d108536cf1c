#include "platform/line_stops.hpp"

#include <bit>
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

// One block's LFs, CRs, Ctrl-Zs and marks, a bit per byte.
struct BlockBytes {
    std::uint64_t lf;
    std::uint64_t cr;
    std::uint64_t ctrl_z;
    std::uint64_t mark;
};

// The stops of a block; `cr_before` is 1 when the byte before the block is a CR.
std::uint64_t stops_of(const BlockBytes& b, std::uint64_t cr_before) {
    return b.cr | b.ctrl_z | (b.lf & ~(b.cr << 1 | cr_before));
}

// The marks of a block right behind an LF or a CR; `end_before` is 1 when the byte before the
// block is one.
std::uint64_t starts_of(const BlockBytes& b, std::uint64_t end_before) {
    return b.mark & ((b.lf | b.cr) << 1 | end_before);
}

// What the passes carry from one block to the next, and where the first Ctrl-Z stands.
struct Carry {
    std::uint64_t cr = 0;  // the last byte was a CR
    std::uint64_t end = 0; // the last byte was an LF or a CR
    std::size_t ctrl_z_block = 0;
    std::uint64_t ctrl_z_bits = 0;

    void mark(const BlockBytes& b, std::size_t w, std::uint64_t* words, std::uint64_t* starts) {
        words[w] = stops_of(b, cr);
        if (starts != nullptr)
            starts[w] = starts_of(b, end);
        if (b.ctrl_z != 0 && ctrl_z_bits == 0) {
            ctrl_z_block = w;
            ctrl_z_bits = b.ctrl_z;
        }
        cr = b.cr >> 63;
        end = (b.lf | b.cr) >> 63;
    }
    std::size_t first_ctrl_z(std::size_t none) const {
        return ctrl_z_bits == 0 ? none
                                : ctrl_z_block * kStopBlock +
                                      static_cast<std::size_t>(std::countr_zero(ctrl_z_bits));
    }
};

#if defined(__SSE2__)
std::uint64_t matches16(__m128i block, char c) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c))));
}

BlockBytes block_bytes(const char* p, char mark) {
    BlockBytes b{0, 0, 0, 0};
    for (unsigned part = 0; part < 4; ++part) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
        b.lf |= matches16(v, '\n') << (16 * part);
        b.cr |= matches16(v, '\r') << (16 * part);
        b.ctrl_z |= matches16(v, kCtrlZ) << (16 * part);
        b.mark |= matches16(v, mark) << (16 * part);
    }
    return b;
}
#else
BlockBytes block_bytes(const char* p, char mark) {
    BlockBytes b{0, 0, 0, 0};
    for (std::size_t i = 0; i < kStopBlock; ++i) {
        b.lf |= static_cast<std::uint64_t>(p[i] == '\n') << i;
        b.cr |= static_cast<std::uint64_t>(p[i] == '\r') << i;
        b.ctrl_z |= static_cast<std::uint64_t>(p[i] == kCtrlZ) << i;
        b.mark |= static_cast<std::uint64_t>(p[i] == mark) << i;
    }
    return b;
}
#endif

void mark_blocks(const char* bytes, std::size_t blocks, const LineStartMarks& marks,
                 std::uint64_t* words, Carry& carry) {
    for (std::size_t w = 0; w < blocks; ++w)
        carry.mark(block_bytes(bytes + w * kStopBlock, marks.c), w, words, marks.words);
}

#if defined(TARV_HAVE_AVX2_PATH)
// Two 32-byte compares per byte kind where the processor has them: the pass runs over every
// byte the reader takes in.
__attribute__((target("avx2"))) std::uint64_t matches32(__m256i block, __m256i c) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, c)));
}

__attribute__((target("avx2"))) void mark_blocks_avx2(const char* bytes, std::size_t blocks,
                                                      const LineStartMarks& marks,
                                                      std::uint64_t* words, Carry& carry) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i ctrl_z = _mm256_set1_epi8(kCtrlZ);
    const __m256i mark = _mm256_set1_epi8(marks.c);
    for (std::size_t w = 0; w < blocks; ++w) {
        const char* p = bytes + w * kStopBlock;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        const BlockBytes b{
            matches32(low, lf) | matches32(high, lf) << 32,
            matches32(low, cr) | matches32(high, cr) << 32,
            matches32(low, ctrl_z) | matches32(high, ctrl_z) << 32,
            marks.words == nullptr ? 0 : matches32(low, mark) | matches32(high, mark) << 32};
        carry.mark(b, w, words, marks.words);
    }
}

bool has_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

} // namespace

std::size_t mark_line_stops(const char* bytes, std::size_t size, std::uint64_t* words,
                            const LineStartMarks& marks) {
    const std::size_t blocks = size / kStopBlock;
    Carry carry;
#if defined(TARV_HAVE_AVX2_PATH)
    if (has_avx2())
        mark_blocks_avx2(bytes, blocks, marks, words, carry);
    else
        mark_blocks(bytes, blocks, marks, words, carry);
#else
    mark_blocks(bytes, blocks, marks, words, carry);
#endif
    // A last short block is copied out, so that no load reaches past the bytes given; the
    // bytes behind its end are neither stops nor marks.
    const std::size_t rest = size % kStopBlock;
    if (rest != 0) {
        char tail[kStopBlock];
        std::memset(tail, marks.c == ' ' ? 'x' : ' ', sizeof tail);
        std::memcpy(tail, bytes + blocks * kStopBlock, rest);
        carry.mark(block_bytes(tail, marks.c), blocks, words, marks.words);
    }
    return carry.first_ctrl_z(size);
}

} // namespace tarv::platform
