#pragma once
// Entries turned into text on several threads, written in catalog order.
//
// The catalog is read and cut into entries on the calling thread; the entries go in batches to
// worker threads, which make each one's record text; the calling thread writes the batches' text
// in the order the entries were read. Only a few batches are under way at a time, so memory stays
// flat however large the catalog.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "catexport/entry_text.hpp"

namespace tarv::catexport {

class BatchPipeline {
public:
    // Writes a batch's text; on the calling thread, in order. False stops the pipeline.
    using Write = std::function<bool(std::string_view text)>;

    // `catalog` is the descriptor the entries' spans are read from (each batch with a reader of
    // its own), or -1 when their lines are collected. `threads` 0: one per processor.
    BatchPipeline(EntryText format, Write write, int catalog, unsigned threads = 0);
    ~BatchPipeline();
    BatchPipeline(const BatchPipeline&) = delete;
    BatchPipeline& operator=(const BatchPipeline&) = delete;

    // Takes the entry's lines (leaving it those of an entry done with). False once a write has
    // failed (the entry is dropped then).
    bool add(EntryLines& entry);
    // Writes everything still under way; false when an entry could not be read or a write
    // failed.
    bool finish();
    // The failure was a read (of an entry's lines), not a write.
    bool read_failed() const { return read_failed_; }
    // The entries the workers found not to fit the index.
    std::int64_t rejected() const { return rejected_; }

private:
    struct Batch {
        std::vector<EntryLines> entries;
        std::size_t count = 0;
        std::string text;
        std::future<bool> done; // true when every entry was read
        std::int64_t rejected = 0;
    };

    void launch(Batch& batch);
    // Waits for the oldest batch under way and writes it.
    void retire_oldest();

    EntryText format_;
    Write write_;
    int catalog_;
    std::vector<Batch> ring_;
    std::size_t filling_ = 0; // the batch being filled
    std::size_t oldest_ = 0;  // the oldest batch under way
    std::size_t under_way_ = 0;
    bool ok_ = true;
    bool read_failed_ = false;
    std::int64_t rejected_ = 0;
};

} // namespace tarv::catexport
