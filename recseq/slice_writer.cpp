#include "recseq/slice_writer.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tarv::recseq {
namespace {

class SliceQueue {
public:
    SliceQueue(std::size_t slices, const std::vector<std::span<char>>& buffers,
               const WriteBytes& write)
        : parts_(slices), write_(write) {
        for (const std::span<char> buffer : buffers)
            free_.push_back(buffer.data());
    }

    // The next slice with a buffer for it; false when every slice is taken.
    bool take(std::size_t& slice, char*& buffer) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !free_.empty() || next_ == parts_.size(); });
        if (next_ == parts_.size())
            return false;
        buffer = free_.back();
        free_.pop_back();
        slice = next_++;
        return true;
    }

    // Bytes of a slice that goes on: returns once they are written. False after a failed write.
    bool put_part(std::size_t slice, std::string_view bytes) {
        std::unique_lock lock(mutex_);
        parts_[slice] = Part{bytes, nullptr, true, false};
        changed_.notify_all();
        changed_.wait(lock, [&] { return !parts_[slice].queued; });
        return !failed_;
    }

    // The slice's last bytes, in `buffer`, which goes back to the pool once they are written.
    void put_last(std::size_t slice, std::string_view bytes, char* buffer) {
        std::lock_guard lock(mutex_);
        parts_[slice] = Part{bytes, buffer, true, true};
        changed_.notify_all();
    }

    // The writer: every slice's parts in order.
    void write_all() {
        for (std::size_t slice = 0; slice < parts_.size(); ++slice) {
            for (bool last = false; !last;) {
                Part part;
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] { return parts_[slice].queued; });
                    part = parts_[slice];
                }
                const bool ok = !failed_ && (part.bytes.empty() || write_(part.bytes));
                std::lock_guard lock(mutex_);
                failed_ = !ok;
                parts_[slice].queued = false;
                if (part.last)
                    free_.push_back(part.buffer);
                last = part.last;
                changed_.notify_all();
            }
        }
    }

    bool failed() const { return failed_; }

private:
    struct Part {
        std::string_view bytes;
        char* buffer = nullptr; // the buffer to give back after a last part
        bool queued = false;
        bool last = false;
    };

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char*> free_;
    std::vector<Part> parts_; // the part of each slice waiting for the writer
    std::size_t next_ = 0;    // the next slice to take
    bool failed_ = false;     // set by the writer only
    const WriteBytes& write_;
};

} // namespace

bool write_slices(std::size_t slices, std::size_t threads,
                  const std::vector<std::span<char>>& buffers, const WriteBytes& write,
                  const FillSlice& fill) {
    SliceQueue queue(slices, buffers, write);
    const std::size_t buffer_bytes = buffers.front().size();
    auto work = [&] {
        std::size_t slice = 0;
        char* buffer = nullptr;
        while (queue.take(slice, buffer)) {
            BufferedWriter out(std::span<char>(buffer, buffer_bytes),
                               [&queue, slice](std::string_view bytes, char*&) {
                                   return queue.put_part(slice, bytes);
                               });
            (void)fill(slice, out); // a failed write is the writer's to report
            queue.put_last(slice, out.unwritten(), out.buffer());
        }
    };
    {
        std::jthread writer([&queue] { queue.write_all(); });
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < std::min(threads, slices); ++t)
            helpers.emplace_back(work);
        work();
    }
    return !queue.failed();
}

} // namespace tarv::recseq
