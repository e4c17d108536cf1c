#include "recseq/memory_plan.hpp"

#include <algorithm>

#include "recseq/record_sinks.hpp"

namespace tarv::recseq {
namespace {

// Buffers of 2 MiB write and read at the speed of much larger ones, and the buffers together
// take at most an eighth of the block.
constexpr std::size_t kLargestBuffer = std::size_t{2} << 20;
constexpr std::size_t kBufferShare = 8;
constexpr std::size_t kLargestSamples = std::size_t{256} << 10;
constexpr std::size_t kSampleShare = 32;
// A window of less than this is not worth splitting for reading beside the sort.
constexpr std::size_t kLeastSplitWindow = std::size_t{1} << 20;
// Several threads are worth their cost only with buffers of at least this size.
constexpr std::size_t kLeastThreadedBuffer = std::size_t{64} << 10;

// Buffers start on cache lines, which also aligns the samples.
constexpr std::size_t kAlignment = 64;

std::size_t aligned(std::size_t bytes) {
    return bytes - bytes % kAlignment;
}

// The least buffer: two records of the usual length with a run's length fields.
std::size_t least_buffer(std::size_t record_length) {
    return aligned(2 * (record_length + kRunLongFieldSize) + kAlignment - 1);
}

MemoryPlan plan_for(std::size_t block_bytes, std::size_t record_length, std::size_t threads) {
    MemoryPlan plan;
    plan.threads = threads;
    plan.write_buffers = threads == 1 ? 1 : threads + 2;
    const std::size_t buffers = 1 + plan.write_buffers;
    plan.io_bytes =
        std::max(least_buffer(record_length),
                 aligned(std::min(kLargestBuffer, block_bytes / (kBufferShare * buffers))));
    if (threads > 1)
        plan.sample_bytes = aligned(std::min(kLargestSamples, block_bytes / kSampleShare));
    const std::size_t carved = buffers * plan.io_bytes + plan.sample_bytes;
    plan.carved = 2 * carved <= block_bytes;
    plan.window_bytes = plan.carved ? aligned(block_bytes - carved) : block_bytes;
    plan.split = threads > 1 && plan.window_bytes / 2 >= kLeastSplitWindow;
    return plan;
}

} // namespace

std::size_t MemoryPlan::used() const {
    const std::size_t buffers = (1 + write_buffers) * io_bytes + sample_bytes;
    return window_bytes + (carved ? buffers : 0);
}

MemoryPlan plan_memory(std::size_t block_bytes, std::size_t record_length, std::size_t threads) {
    for (std::size_t t = std::max<std::size_t>(threads, 1); t > 1; --t) {
        const MemoryPlan plan = plan_for(block_bytes, record_length, t);
        if (plan.carved && plan.io_bytes >= kLeastThreadedBuffer)
            return plan;
    }
    return plan_for(block_bytes, record_length, 1);
}

BlockParts::BlockParts(char* block, const MemoryPlan& plan) : plan_(plan), block_(block) {
    const std::size_t buffers = (1 + plan.write_buffers) * plan.io_bytes + plan.sample_bytes;
    char* apart = block + plan.window_bytes;
    if (!plan.carved) {
        apart_ = std::make_unique<char[]>(buffers);
        apart = apart_.get();
    }
    reading_ = apart;
    writing_ = reading_ + plan.io_bytes;
    samples_ = writing_ + plan.write_buffers * plan.io_bytes;
}

std::vector<std::span<char>> BlockParts::all_writing() const {
    std::vector<std::span<char>> buffers;
    for (std::size_t k = 0; k < plan_.write_buffers; ++k)
        buffers.push_back(writing(k));
    return buffers;
}

std::span<char> BlockParts::half(std::size_t k) const {
    const std::size_t half = plan_.window_bytes / 2;
    return {block_ + k * half, half};
}

} // namespace tarv::recseq
