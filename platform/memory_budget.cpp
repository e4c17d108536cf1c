/*
 * Reads a memory size from text and maps one anonymous, private block of memory from the system.
 * parse_memory_size trims blanks, gathers decimal digits while checking for 64-bit overflow, then
 * applies at most one trailing unit letter. MemoryBlock unmaps any block it holds before it maps a
 * new one, and unmaps it again when destroyed.
 */
#include "platform/memory_budget.hpp"

#include <sys/mman.h>

#include <limits>

namespace tarv::platform {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

using Status = MemorySize::Status;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The multiplier of a unit letter; 0 for another character.
std::uint64_t unit(char c) {
    switch (c) {
    case 'k':
    case 'K':
        return 1ull << 10;
    case 'm':
    case 'M':
        return 1ull << 20;
    case 'g':
    case 'G':
        return 1ull << 30;
    default:
        return 0;
    }
}

} // namespace

MemorySize parse_memory_size(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);

    std::size_t i = 0;
    std::uint64_t value = 0;
    bool too_large = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        // The check comes before the multiply. With value 1844674407370955161, digit 5 still fits
        // and gives the maximum, but digit 6 sets too_large. Digits are still read after that, so
        // a bad suffix is still caught.
        if (value > (kMax - digit) / 10)
            too_large = true;
        else
            value = value * 10 + digit;
        ++i;
    }
    std::uint64_t multiplier = 1;
    // Only one character may follow the digits, and it must be a unit letter. "12KB" or "12 K"
    // leaves two, so the multiplier becomes 0.
    if (i + 1 == text.size())
        multiplier = unit(text[i]);
    else if (i != text.size())
        multiplier = 0;
    // NotASize is decided before TooLarge. "4G" gives 4 × 2^30 = 4294967296.
    if (i == 0 || multiplier == 0)
        return {Status::NotASize, 0};
    if (too_large || value > kMax / multiplier)
        return {Status::TooLarge, 0};
    return {Status::Read, value * multiplier};
}

MemoryBlock::~MemoryBlock() {
    if (data_ != nullptr)
        ::munmap(data_, size_);
}

bool MemoryBlock::allocate(std::uint64_t bytes) {
    // The old block is freed and the fields are reset first, so a failed allocate leaves the
    // object empty and not holding a freed mapping.
    if (data_ != nullptr)
        ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    // mmap refuses a length of zero, so an empty request still maps one byte.
    if (bytes == 0)
        bytes = 1;
    // Sizes above half the address range are refused before the system is asked, which also keeps
    // the size_t casts below exact.
    if (bytes > std::numeric_limits<std::size_t>::max() / 2)
        return false;
    void* p = ::mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
#ifdef MADV_HUGEPAGE
    // Records are read in key order, all over the block: large pages spare the address
    // translation most of its misses.
    ::madvise(p, static_cast<std::size_t>(bytes), MADV_HUGEPAGE);
#endif
    data_ = static_cast<char*>(p);
    size_ = static_cast<std::size_t>(bytes);
    return true;
}

} // namespace tarv::platform
