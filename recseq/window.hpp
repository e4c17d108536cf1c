#pragma once
// The sort window: one block of memory holding records and the array that puts them in order.
// Records are packed from the front of the block in input order; one entry per record grows
// from the back. Sorting moves entries only, never records. The window is sorted in chunks of
// consecutive records small enough to stay in the processor's caches, and the chunks are merged
// as the window is written.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "recseq/key_order.hpp"
#include "recseq/record_sinks.hpp"
#include "recseq/slice_writer.hpp"

namespace tarv::recseq {

// One record of the window: a cached word of its key bytes and where the record is. The
// position is in the high bits of `ref`, so comparing refs compares input order.
struct Entry {
    std::uint64_t word;
    std::uint64_t ref; // position << 16 | length, the length held at kLongRecord at most
};

// The length a ref gives a record of this many bytes or more (a line longer than the record
// length may be). Its true length stands in the 8 bytes before it; its key bytes all lie far
// before this length, so the sort needs only the ref.
inline constexpr std::size_t kLongRecord = 0xFFFF;
inline constexpr std::size_t kLongRecordHeader = 8;

inline std::uint64_t make_ref(std::uint64_t position, std::size_t length) {
    return (position << 16) | static_cast<std::uint64_t>(length);
}
inline std::size_t ref_position(std::uint64_t ref) {
    return static_cast<std::size_t>(ref >> 16);
}
inline std::size_t ref_length(std::uint64_t ref) {
    return static_cast<std::size_t>(ref & 0xFFFF);
}

// The window bytes a record takes, its entry included.
inline std::size_t window_bytes_for(std::size_t record_length) {
    return record_length + (record_length >= kLongRecord ? kLongRecordHeader : 0) + sizeof(Entry);
}

// The least block that still holds two records of this length.
std::size_t minimum_window_bytes(std::size_t record_length);

// The window for `free_memory` bytes: free memory / slot size - 10 slots (a reserve for the
// file buffers), of slot size each; never less than the minimum window.
std::uint64_t window_bytes(std::uint64_t free_memory, std::size_t slot_size);

// How several threads write the sorted window: the sink each slice's records go through (over
// the slice's buffered writer), the buffers, room for sampled entries, and where the bytes go.
struct ParallelOutput {
    std::size_t threads = 1;
    std::function<std::unique_ptr<RecordSink>(BufferedWriter&)> make_sink;
    std::vector<std::span<char>> buffers;
    std::span<Entry> samples;
    WriteBytes write;
};

class Window {
public:
    Window(char* block, std::size_t bytes);

    void clear() {
        used_ = 0;
        count_ = 0;
    }
    // Copies a record in; false when the window is full.
    bool add(std::string_view record);
    // True when the empty window can take a record of this length.
    bool can_hold(std::size_t record_length) const;
    std::size_t count() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Sorts the records, its chunks spread over `threads` threads; records with equal keys
    // stay in input order. Given a scratch buffer per thread, each chunk whose records fit one
    // also moves its records into sorted order, so that writing reads them front to back.
    void sort(const KeyOrder& order, std::size_t threads = 1,
              const std::vector<std::span<char>>& scratch = {});
    // Writes the sorted records to the sink. False when the sink refused one.
    bool write_sorted(const KeyOrder& order, RecordSink& sink) const;
    // The same on several threads: the sorted records are cut into slices at sampled keys, and
    // each slice is merged from the chunks apart. False when a write failed.
    bool write_sorted(const KeyOrder& order, const ParallelOutput& output) const;
    // The record that sorts last (the window holds records).
    std::string_view last_sorted(const KeyOrder& order) const;

    // The record an entry stands for.
    std::string_view record(const Entry& entry) const;

    // Records per chunk.
    static constexpr std::size_t kChunkRecords = std::size_t{1} << 15;

private:
    // Free bytes between the records and the entries.
    std::size_t room() const;
    bool add_long(std::string_view record);
    // Copies a record in and gives it an entry (room checked).
    void store(std::string_view record, std::size_t ref_length);

    // Entries of input records [first, last): the entries lie in reverse input order.
    Entry* chunk_begin(std::size_t last) const { return entries_end_ - last; }
    Entry* chunk_end(std::size_t first) const { return entries_end_ - first; }

    Entry* entries() const { return entries_end_ - count_; }
    std::size_t chunks() const { return (count_ + kChunkRecords - 1) / kChunkRecords; }
    // Chunk k's entries.
    std::span<Entry> chunk(std::size_t k) const;
    // Moves chunk k's records into the order of its sorted entries, through `scratch`.
    void lay_out_sorted(std::size_t k, std::span<char> scratch);
    // True when a sorts before b: by the keys, then in input order.
    bool before(const KeyOrder& order, const Entry& a, const Entry& b) const;

    char* block_;
    Entry* entries_end_;
    std::size_t used_ = 0; // record bytes at the front
    std::size_t count_ = 0;
};

} // namespace tarv::recseq
