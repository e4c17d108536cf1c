#include "catexport/batch_pipeline.hpp"

#include "platform/thread_count.hpp"

namespace tarv::catexport {

namespace {

// About half a megabyte of catalog a batch: worth a thread's start, small enough to keep
// every thread busy on a catalog of a few megabytes.
constexpr std::size_t kBatchEntries = 1024;

unsigned worker_count(unsigned threads) {
    if (threads == 0)
        threads = static_cast<unsigned>(
            platform::thread_count({.processors = platform::processor_count()}));
    return threads;
}

} // namespace

BatchPipeline::BatchPipeline(EntryText format, Write write, int catalog, unsigned threads)
    : format_(std::move(format)), write_(std::move(write)), catalog_(catalog),
      ring_(worker_count(threads) + 1) {}

BatchPipeline::~BatchPipeline() {
    // Work still under way reads the batches: it ends before they go.
    for (Batch& batch : ring_) {
        if (batch.done.valid())
            batch.done.wait();
    }
}

bool BatchPipeline::add(EntryLines& entry) {
    if (!ok_)
        return false;
    Batch& batch = ring_[filling_];
    if (batch.count == batch.entries.size())
        batch.entries.emplace_back();
    batch.entries[batch.count++].swap(entry);
    if (batch.count == kBatchEntries)
        launch(batch);
    return ok_;
}

void BatchPipeline::launch(Batch& batch) {
    batch.done = std::async(std::launch::async, [this, &batch] {
        batch.text.clear();
        batch.rejected = 0;
        platform::TextReader body;
        if (catalog_ >= 0)
            body.share(catalog_);
        for (std::size_t i = 0; i < batch.count; ++i) {
            switch (format_(batch.entries[i], body, batch.text)) {
            case EntryMade::Text:
                break;
            case EntryMade::Rejected:
                ++batch.rejected;
                break;
            case EntryMade::Unreadable:
                return false;
            }
        }
        return true;
    });
    ++under_way_;
    filling_ = (filling_ + 1) % ring_.size();
    // The next batch to fill may still be under way: its text is written first.
    if (under_way_ == ring_.size())
        retire_oldest();
}

void BatchPipeline::retire_oldest() {
    Batch& batch = ring_[oldest_];
    const bool read = batch.done.get();
    if (ok_ && !read)
        read_failed_ = true;
    rejected_ += batch.rejected;
    if (ok_)
        ok_ = read && write_(batch.text);
    batch.count = 0;
    --under_way_;
    oldest_ = (oldest_ + 1) % ring_.size();
}

bool BatchPipeline::finish() {
    if (ring_[filling_].count != 0)
        launch(ring_[filling_]);
    while (under_way_ != 0)
        retire_oldest();
    return ok_;
}

} // namespace tarv::catexport
