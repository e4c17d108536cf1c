#pragma once
// The memory a program may take for its work: the stand-in for DOS's "free memory of the heap",
// a size as an environment variable gives it, and one block of it taken from the system.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarv::platform {

inline constexpr std::uint64_t kDefaultMemoryBudget = 256ull << 20;

// A size in bytes read from a text: decimal digits with an optional K, M or G (either case) for
// KiB, MiB or GiB, blanks around it allowed.
struct MemorySize {
    enum class Status {
        Read,     // `bytes` holds the size
        NotASize, // the text is no such size
        TooLarge, // the size does not fit in 64 bits
    };
    Status status = Status::NotASize;
    std::uint64_t bytes = 0;
};
MemorySize parse_memory_size(std::string_view text);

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
