#include "recseq/window.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "recseq/record_merge.hpp"
#include "recseq/window_sort.hpp"

namespace tarv::recseq {

std::size_t minimum_window_bytes(std::size_t record_length) {
    return 2 * window_bytes_for(record_length) + alignof(Entry);
}

std::uint64_t window_bytes(std::uint64_t free_memory, std::size_t slot_size) {
    constexpr std::uint64_t kReserveSlots = 10;
    const std::uint64_t slots = free_memory / slot_size;
    const std::uint64_t capacity = slots > kReserveSlots ? slots - kReserveSlots : 0;
    return std::max<std::uint64_t>(capacity * slot_size, minimum_window_bytes(slot_size - 1));
}

Window::Window(char* block, std::size_t bytes) : block_(block) {
    auto end = reinterpret_cast<std::uintptr_t>(block + bytes);
    end -= end % alignof(Entry);
    entries_end_ = reinterpret_cast<Entry*>(end);
}

bool Window::can_hold(std::size_t record_length) const {
    return window_bytes_for(record_length) <=
           static_cast<std::size_t>(reinterpret_cast<char*>(entries_end_) - block_);
}

std::size_t Window::room() const {
    return static_cast<std::size_t>(reinterpret_cast<char*>(entries()) - block_) - used_;
}

bool Window::add(std::string_view record) {
    if (record.size() >= kLongRecord)
        return add_long(record);
    if (record.size() + sizeof(Entry) > room())
        return false;
    store(record, record.size());
    return true;
}

bool Window::add_long(std::string_view record) {
    if (window_bytes_for(record.size()) > room())
        return false;
    const std::uint64_t length = record.size();
    std::memcpy(block_ + used_, &length, kLongRecordHeader);
    used_ += kLongRecordHeader;
    store(record, kLongRecord);
    return true;
}

void Window::store(std::string_view record, std::size_t ref_length) {
    std::memcpy(block_ + used_, record.data(), record.size());
    Entry* entry = entries() - 1;
    entry->word = 0;
    entry->ref = make_ref(used_, ref_length);
    used_ += record.size();
    ++count_;
}

void Window::sort(const KeyOrder& order) {
    for (std::size_t first = 0; first < count_; first += kChunkRecords) {
        const std::size_t last = std::min(count_, first + kChunkRecords);
        sort_entries(chunk_begin(last), chunk_end(first), block_, order);
    }
}

namespace {

// A sorted chunk of the window, record by record.
class ChunkSource final : public RecordSource {
public:
    ChunkSource(const Entry* first, const Entry* last, const char* records)
        : at_(first), last_(last), records_(records) {}
    Status next(std::string_view& record) override {
        if (at_ == last_)
            return Status::End;
        // Records come in key order from all over the chunk: ask for later ones early.
        constexpr std::ptrdiff_t kAhead = 4;
        if (last_ - at_ > kAhead)
            __builtin_prefetch(records_ + ref_position(at_[kAhead].ref));
        const char* start = records_ + ref_position(at_->ref);
        std::size_t length = ref_length(at_->ref);
        if (length == kLongRecord) {
            std::uint64_t long_length = 0;
            std::memcpy(&long_length, start - kLongRecordHeader, kLongRecordHeader);
            length = static_cast<std::size_t>(long_length);
        }
        record = std::string_view(start, length);
        ++at_;
        return Status::Record;
    }

private:
    const Entry* at_;
    const Entry* last_;
    const char* records_;
};

} // namespace

bool Window::write_sorted(const KeyOrder& order, RecordSink& sink) const {
    std::vector<ChunkSource> chunks;
    for (std::size_t first = 0; first < count_; first += kChunkRecords) {
        const std::size_t last = std::min(count_, first + kChunkRecords);
        chunks.emplace_back(chunk_begin(last), chunk_end(first), block_);
    }
    std::vector<RecordSource*> sources;
    for (ChunkSource& chunk : chunks)
        sources.push_back(&chunk);
    bool read_failed = false;
    return merge_sources(sources, order, sink, read_failed);
}

} // namespace tarv::recseq
