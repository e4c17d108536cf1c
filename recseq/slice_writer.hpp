#pragma once
// Output that several threads put together in slices and one writer thread writes in slice
// order.
//
// The threads take the slices in order, each with a buffer of its own from a pool. A slice that
// fits its buffer is queued whole, and its thread goes on with the next slice while the writer
// writes. A slice larger than its buffer waits until the writer comes to it and is then written
// buffer by buffer. Since slices are taken in order and a thread takes a slice only with a
// buffer in hand, the earliest slice not yet written always has a thread and a buffer, so the
// writer never waits for a buffer that cannot come.

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "recseq/record_sinks.hpp"

namespace tarv::recseq {

// Writes bytes out; false when that failed.
using WriteBytes = std::function<bool(std::string_view)>;
// Puts slice `slice` into `out`; false when it had to give up (a write failed).
using FillSlice = std::function<bool(std::size_t slice, BufferedWriter& out)>;

// Fills `slices` slices on `threads` threads through `buffers` (at least one per thread; more
// let the threads run ahead of the writer) and writes them in order. False when a write failed;
// nothing is written after a failed write.
bool write_slices(std::size_t slices, std::size_t threads,
                  const std::vector<std::span<char>>& buffers, const WriteBytes& write,
                  const FillSlice& fill);

} // namespace tarv::recseq
