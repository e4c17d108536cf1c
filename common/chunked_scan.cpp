#include "common/chunked_scan.hpp"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/entry_recognition.hpp"
#include "common/text.hpp"
#include "platform/file_identity.hpp"
#include "platform/thread_count.hpp"

namespace tarv {

namespace {

// More threads than this gain nothing on a pass that the disk cache and memory feed.
constexpr std::size_t kMostThreads = 16;

// One per processor, or the count the plan fixes, up to the cap.
std::size_t thread_count(const ChunkPlan& plan) {
    const std::size_t processors = plan.threads != 0 ? plan.threads : platform::processor_count();
    return platform::thread_count({.processors = processors, .most = kMostThreads});
}

std::uint64_t chunk_count(int fd, const ChunkPlan& plan) {
    const std::optional<platform::FileIdentity> file = platform::file_identity(fd);
    if (plan.chunk_bytes == 0 || !file || file->size == 0)
        return 1;
    const std::uint64_t size = file->size;
    return std::max<std::uint64_t>(1, (size + plan.chunk_bytes - 1) / plan.chunk_bytes);
}

// The chunks, and how each finds its range. Chunk k starts at the first chunk start in its
// share of the bytes (none: it is empty) and ends where the next chunk that is not empty starts.
class ChunkMap {
public:
    ChunkMap(const TemplateTable& table, const ChunkPlan& plan, std::uint64_t count)
        : table_(table), bytes_(plan.chunk_bytes), count_(count) {}

    std::uint64_t count() const { return count_; }

    std::optional<ChunkRange> range(platform::TextReader& reader, std::uint64_t k) const {
        const auto start = start_of(reader, k);
        if (!start)
            return std::nullopt;
        ChunkRange range{*start, kToTextEnd};
        for (std::uint64_t next = k + 1; next < count_; ++next) {
            if (const auto end = start_of(reader, next)) {
                range.end = *end;
                break;
            }
        }
        return range;
    }

private:
    std::optional<std::uint64_t> start_of(platform::TextReader& reader, std::uint64_t k) const {
        if (k == 0)
            return 0;
        const std::uint64_t limit = k + 1 < count_ ? (k + 1) * bytes_ : kToTextEnd;
        return find_chunk_start(reader, table_, k * bytes_, limit);
    }

    const TemplateTable& table_;
    std::uint64_t bytes_;
    std::uint64_t count_;
};

// How a chunk went: not at all (an empty chunk, whose slot is left as it was), or scanned into
// its slot (or not, when its start could not be reached).
struct ChunkOutcome {
    bool empty = false;
    bool scanned = false;
    ChunkStatus status = ChunkStatus::Whole;
};

// A worker's readers: one that looks for chunk starts (a few lines in each place), one that
// scans the chunk.
struct ChunkReaders {
    explicit ChunkReaders(int fd) : finder(kFinderBlock) {
        finder.share(fd);
        scanner.share(fd);
    }
    static constexpr std::size_t kFinderBlock = 4096;
    platform::TextReader finder;
    platform::TextReader scanner;
};

ChunkOutcome scan_chunk(const ChunkMap& map, ChunkReaders& readers, std::uint64_t k,
                        std::size_t slot, const ChunkScan& scan) {
    const auto range = map.range(readers.finder, k);
    platform::TextReader& reader = readers.scanner;
    if (!range)
        return {true, false, ChunkStatus::Whole};
    if (!reader.start_at(range->start))
        return {false, false, ChunkStatus::ReadFailed};
    return {false, true, scan(reader, *range, slot)};
}

// Takes a chunk's outcome: what the pass comes to when it ends here.
std::optional<PassResult> take_chunk(const ChunkOutcome& chunk, std::size_t slot,
                                     const ChunkTake& take) {
    if (chunk.empty)
        return std::nullopt;
    if (chunk.scanned && !take(slot))
        return PassResult::Stopped;
    if (chunk.status == ChunkStatus::ReadFailed)
        return PassResult::ReadFailed;
    if (chunk.status == ChunkStatus::TextEnded)
        return PassResult::Done;
    return std::nullopt;
}

// The chunks one after another on the calling thread.
PassResult run_in_turn(int fd, const ChunkMap& map, const ChunkScan& scan, const ChunkTake& take) {
    ChunkReaders readers(fd);
    for (std::uint64_t k = 0; k < map.count(); ++k) {
        if (const auto ended = take_chunk(scan_chunk(map, readers, k, 0, scan), 0, take))
            return *ended;
    }
    return PassResult::Done;
}

// Worker threads scan the chunks in order of their numbers into a ring of slots; the calling
// thread takes them in the same order and frees their slots. A worker waits for a free slot,
// so no more results than slots are held at any time.
class ChunkPool {
public:
    ChunkPool(int fd, const ChunkMap& map, std::size_t slots, const ChunkScan& scan)
        : fd_(fd), map_(map), scan_(scan), slots_(slots) {}

    ~ChunkPool() { stop(); }

    // False when not even one thread could be started.
    bool start(unsigned threads) {
        for (unsigned i = 0; i < threads; ++i) {
            try {
                workers_.emplace_back([this] { work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
        return !workers_.empty();
    }

    PassResult take_all(const ChunkTake& take) {
        for (std::uint64_t k = 0; k < map_.count(); ++k) {
            const std::size_t slot = k % slots_.size();
            std::unique_lock lock(mutex_);
            chunk_done_.wait(lock, [&] { return slots_[slot].ready; });
            const ChunkOutcome chunk = slots_[slot].chunk;
            lock.unlock();
            if (const auto ended = take_chunk(chunk, slot, take))
                return *ended;
            lock.lock();
            slots_[slot].ready = false;
            taken_ = k + 1;
            slot_freed_.notify_one();
        }
        return PassResult::Done;
    }

    void stop() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        slot_freed_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
        workers_.clear();
    }

private:
    struct Slot {
        bool ready = false;
        ChunkOutcome chunk;
    };

    void work() {
        ChunkReaders readers(fd_);
        for (;;) {
            std::unique_lock lock(mutex_);
            slot_freed_.wait(lock, [&] {
                return stopping_ || next_ >= map_.count() || next_ < taken_ + slots_.size();
            });
            if (stopping_ || next_ >= map_.count())
                return;
            const std::uint64_t k = next_++;
            lock.unlock();
            const std::size_t slot = k % slots_.size();
            const ChunkOutcome chunk = scan_chunk(map_, readers, k, slot, scan_);
            lock.lock();
            slots_[slot] = {true, chunk};
            // Only the taking thread waits for a chunk, and only for this one when it waits.
            if (k == taken_)
                chunk_done_.notify_one();
        }
    }

    int fd_;
    const ChunkMap& map_;
    const ChunkScan& scan_;
    std::vector<Slot> slots_;
    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable chunk_done_; // the taking thread waits for its next chunk
    std::condition_variable slot_freed_; // workers wait for a slot
    std::uint64_t next_ = 0;             // the next chunk a worker takes up
    std::uint64_t taken_ = 0;            // chunks taken by the calling thread
    bool stopping_ = false;
};

} // namespace

std::optional<std::uint64_t> find_chunk_start(platform::TextReader& reader,
                                              const TemplateTable& table, std::uint64_t from,
                                              std::uint64_t limit) {
    if (!reader.start_at(from))
        return std::nullopt;
    platform::TextLine line;
    // Lines are cut as a scan cuts them only from a line start on: the first line end found
    // (which may be the LF of a CR LF whose CR lies before `from`, or the rest of a run of CRs
    // and its LF) is behind one. A later piece of a longer line is no entry's first line.
    bool at_line_start = false;
    int quiet = 0; // lines in a row since the line start that are no entry's first line
    while (reader.read_line(line, kCatalogLineMax) == platform::ReadStatus::Line) {
        if (line.start >= limit)
            return std::nullopt;
        if (at_line_start) {
            quiet = begins_entry(table, line) ? 0 : quiet + 1;
            if (line.has_end && quiet >= 2 && line.next < limit)
                return line.next;
        }
        at_line_start = at_line_start || line.has_end;
    }
    return std::nullopt;
}

std::size_t chunk_slots(const ChunkPlan& plan) {
    return 2 * thread_count(plan);
}

PassResult run_chunks(int fd, const TemplateTable& table, const ChunkPlan& plan,
                      const ChunkScan& scan, const ChunkTake& take) {
    const ChunkMap map(table, plan, chunk_count(fd, plan));
    const unsigned threads =
        static_cast<unsigned>(std::min<std::uint64_t>(thread_count(plan), map.count()));
    if (threads > 1) {
        ChunkPool pool(fd, map, chunk_slots(plan), scan);
        if (pool.start(threads))
            return pool.take_all(take);
    }
    return run_in_turn(fd, map, scan, take);
}

} // namespace tarv
