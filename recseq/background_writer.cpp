/*
 * Moves a BufferedWriter's draining onto a thread of its own: the writer fills one buffer while
 * the thread writes the other, and hand_over swaps them. The caller and the thread share job_,
 * busy_, stop_ and failed_ under one mutex, and signal each other through one condition variable.
 * finish() flushes, waits for the last write, stops the thread and joins it; the destructor calls
 * it too.
 */
#include "recseq/background_writer.hpp"

namespace tarv::recseq {

// thread_ is declared last, so it starts only after writer_ and the shared state exist.
BackgroundWriter::BackgroundWriter(std::span<char> first, std::span<char> second, WriteBytes write)
    : write_(std::move(write)), spare_(second.data()),
      writer_(first,
              [this](std::string_view bytes, char*& buffer) { return hand_over(bytes, buffer); }),
      thread_([this] { run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    (void)finish();
}

void BackgroundWriter::wait_idle(std::unique_lock<std::mutex>& lock) {
    changed_.wait(lock, [&] { return !busy_; });
}

bool BackgroundWriter::hand_over(std::string_view bytes, char*& buffer) {
    std::unique_lock lock(mutex_);
    wait_idle(lock);
    job_ = bytes;
    busy_ = true;
    changed_.notify_all();
    // Bytes from the buffer being filled can be left to the thread once the buffers are swapped.
    // Any other bytes belong to the caller, and the call waits until they are written.
    if (bytes.data() == buffer) {
        // The thread writes this buffer; the other one, free again, fills next.
        std::swap(buffer, spare_);
    } else {
        wait_idle(lock); // bytes of the caller's that must be written before it goes on
    }
    // In the swapped case this write may still be running, so its failure only shows on a later
    // call or in finish().
    return !failed_;
}

void BackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return busy_ || stop_; });
        // Stop is honoured only when no job is pending, so a handed-over buffer is always dealt
        // with.
        if (!busy_)
            return;
        const std::string_view job = job_;
        // After a failure, later jobs are marked done without calling write_, so callers still
        // stop waiting.
        const bool skip = failed_;
        lock.unlock();
        const bool ok = skip || write_(job);
        lock.lock();
        failed_ = failed_ || !ok;
        busy_ = false;
        changed_.notify_all();
    }
}

bool BackgroundWriter::finish() {
    // A second call, such as the destructor's after an explicit finish(), only reports the earlier
    // outcome.
    if (finished_)
        return !failed_;
    finished_ = true;
    const bool flushed = writer_.flush();
    {
        std::unique_lock lock(mutex_);
        wait_idle(lock);
        stop_ = true;
        changed_.notify_all();
    }
    thread_.join();
    return flushed && !failed_;
}

} // namespace tarv::recseq
