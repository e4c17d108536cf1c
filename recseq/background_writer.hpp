#pragma once
// Writing on a thread of its own: a BufferedWriter over two buffers, one written by the thread
// while the other fills.

#include <condition_variable>
#include <mutex>
#include <span>
#include <string_view>
#include <thread>

#include "recseq/record_sinks.hpp"
#include "recseq/slice_writer.hpp"

namespace tarv::recseq {

class BackgroundWriter {
public:
    // The buffers are of one size.
    BackgroundWriter(std::span<char> first, std::span<char> second, WriteBytes write);
    // Finishes (what is left is written) when finish() was not called.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    BufferedWriter& writer() { return writer_; }
    // Writes what is left and ends the thread. False when any write failed.
    bool finish();

private:
    // The BufferedWriter's drain: hands bytes to the thread.
    bool hand_over(std::string_view bytes, char*& buffer);
    void wait_idle(std::unique_lock<std::mutex>& lock);
    void run();

    WriteBytes write_;
    char* spare_; // the buffer not being filled
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string_view job_;
    bool busy_ = false;
    bool stop_ = false;
    bool failed_ = false;
    bool finished_ = false;
    BufferedWriter writer_;
    std::thread thread_;
};

} // namespace tarv::recseq
