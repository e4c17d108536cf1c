#include "platform/memory_budget.hpp"

#include <sys/mman.h>

#include <limits>

#include "platform/environment.hpp"

namespace tarv::platform {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::uint64_t saturating_multiply(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > kMax / a)
        return kMax;
    return a * b;
}

} // namespace

std::optional<std::uint64_t> parse_memory_size(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);

    std::size_t i = 0;
    std::uint64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = saturating_multiply(value, 10);
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        value = value > kMax - digit ? kMax : value + digit;
        ++i;
    }
    if (i == 0)
        return std::nullopt;
    if (i == text.size())
        return value;
    if (i + 1 != text.size())
        return std::nullopt;

    switch (text[i]) {
    case 'k':
    case 'K':
        return saturating_multiply(value, 1ull << 10);
    case 'm':
    case 'M':
        return saturating_multiply(value, 1ull << 20);
    case 'g':
    case 'G':
        return saturating_multiply(value, 1ull << 30);
    default:
        return std::nullopt;
    }
}

std::uint64_t memory_budget(const char* variable, std::uint64_t fallback) {
    const auto text = get_env(variable);
    if (!text)
        return fallback;
    return parse_memory_size(*text).value_or(fallback);
}

MemoryBlock::~MemoryBlock() {
    if (data_ != nullptr)
        ::munmap(data_, size_);
}

bool MemoryBlock::allocate(std::uint64_t bytes) {
    if (data_ != nullptr)
        ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    if (bytes == 0)
        bytes = 1;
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
