#pragma once
// The memory a program may take for its work: the stand-in for DOS's "free memory of the heap",
// read from an environment variable, and one block of it taken from the system.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tarv::platform {

inline constexpr std::uint64_t kDefaultMemoryBudget = 256ull << 20;

// A size in bytes: decimal digits with an optional K, M or G (either case) for KiB, MiB or GiB,
// blanks around it allowed. Nothing when the text is not such a size. Values beyond 64 bits are
// held at the largest one.
std::optional<std::uint64_t> parse_memory_size(std::string_view text);

// The budget named by the environment variable (for example RECSEQMEM), or the default when the
// variable is unset or not a size.
std::uint64_t memory_budget(const char* variable, std::uint64_t fallback = kDefaultMemoryBudget);

// One block of memory from the system, zero-filled and committed page by page as it is touched.
class MemoryBlock {
public:
    MemoryBlock() = default;
    ~MemoryBlock();
    MemoryBlock(const MemoryBlock&) = delete;
    MemoryBlock& operator=(const MemoryBlock&) = delete;

    // False when the system refuses a block of that size.
    bool allocate(std::uint64_t bytes);
    char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace tarv::platform
