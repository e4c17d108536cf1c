#pragma once
// Whole reads and writes on an open descriptor, going on after interruptions and short counts.

#include <cstddef>
#include <cstdint>

namespace tarv::platform {

// Writes every byte; false on an error.
bool write_all(int fd, const void* data, std::size_t size);

// Reads until `size` bytes are in or the file ends: the count read, or -1 on an error.
std::ptrdiff_t read_full(int fd, void* buffer, std::size_t size);
// The same from a file offset, leaving the descriptor's position as it is.
std::ptrdiff_t read_full_at(int fd, void* buffer, std::size_t size, std::uint64_t offset);

} // namespace tarv::platform
