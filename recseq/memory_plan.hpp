#pragma once
// How the sort window's block is shared out. Every large buffer of the sort lies in the one
// block, so the sort as a whole keeps to its memory budget however many threads work:
//
//   [ record windows ............................ ][ reading ][ writing x n ][ samples ]
//
// - the record windows: one window over the whole area for the first part of the file, then,
//   with several threads, two halves: one is filled from the input while the other is sorted;
//   when the runs are merged, the area holds the runs' read buffers;
// - one buffer the input is read through;
// - the buffers sorted output is put together in before it is written: one on a single thread,
//   else one per thread and two more, so the threads go on while the writer writes;
// - room for the keys sampled to cut a window's output into slices (several threads only).
// A block too small to give buffers of a useful size keeps them apart (a few small ones) and
// sorts on one thread.

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace tarv::recseq {

struct MemoryPlan {
    std::size_t threads = 1;       // threads the sort uses: fewer when the block is small
    std::size_t io_bytes = 0;      // each reading or writing buffer
    std::size_t write_buffers = 1; // buffers for writing
    std::size_t sample_bytes = 0;  // room for samples
    bool carved = false;           // the buffers lie in the block (else the caller makes them)
    std::size_t window_bytes = 0;  // the record windows' area, at the front of the block
    bool split = false;            // two windows after the first

    // The bytes the plan takes from the block.
    std::size_t used() const;
};

// The plan for a block of `block_bytes` holding records of `record_length` (slot size - 1),
// sorted on at most `threads` threads.
MemoryPlan plan_memory(std::size_t block_bytes, std::size_t record_length, std::size_t threads);

// The parts of a block as the plan shares it out; buffers that do not fit it are allocated
// apart.
class BlockParts {
public:
    BlockParts(char* block, const MemoryPlan& plan);

    std::span<char> windows() const { return {block_, plan_.window_bytes}; }
    // Window k (0 or 1) of a split area.
    std::span<char> half(std::size_t k) const;
    std::span<char> reading() const { return {reading_, plan_.io_bytes}; }
    std::span<char> writing(std::size_t k) const {
        return {writing_ + k * plan_.io_bytes, plan_.io_bytes};
    }
    // All writing buffers.
    std::vector<std::span<char>> all_writing() const;
    std::span<char> samples() const { return {samples_, plan_.sample_bytes}; }
    const MemoryPlan& plan() const { return plan_; }

private:
    MemoryPlan plan_;
    char* block_;
    std::unique_ptr<char[]> apart_; // the buffers of a block too small for them
    char* reading_;
    char* writing_;
    char* samples_;
};

} // namespace tarv::recseq
