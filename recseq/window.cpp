#include "recseq/window.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "recseq/parallel.hpp"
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

std::string_view Window::record(const Entry& entry) const {
    const char* start = block_ + ref_position(entry.ref);
    std::size_t length = ref_length(entry.ref);
    if (length == kLongRecord) {
        std::uint64_t long_length = 0;
        std::memcpy(&long_length, start - kLongRecordHeader, kLongRecordHeader);
        length = static_cast<std::size_t>(long_length);
    }
    return {start, length};
}

std::span<Entry> Window::chunk(std::size_t k) const {
    const std::size_t first = k * kChunkRecords;
    const std::size_t last = std::min(count_, first + kChunkRecords);
    return {chunk_begin(last), chunk_end(first)};
}

bool Window::before(const KeyOrder& order, const Entry& a, const Entry& b) const {
    const int c = order.compare(record(a), record(b));
    return c != 0 ? c < 0 : a.ref < b.ref;
}

void Window::sort(const KeyOrder& order, std::size_t threads,
                  const std::vector<std::span<char>>& scratch) {
    parallel_for(chunks(), threads, [&](std::size_t k, std::size_t worker) {
        const std::span<Entry> entries = chunk(k);
        sort_entries(entries.data(), entries.data() + entries.size(), block_, order);
        if (worker < scratch.size())
            lay_out_sorted(k, scratch[worker]);
    });
}

// A chunk's records lie side by side in input order. Laid out again in sorted order they keep
// their place before the next chunk's, and records with equal keys keep their input order among
// themselves, so positions still break ties as input order does.
void Window::lay_out_sorted(std::size_t k, std::span<char> scratch) {
    const std::span<Entry> entries = chunk(k);
    std::size_t start = used_;
    std::size_t bytes = 0;
    for (const Entry& entry : entries) {
        const std::size_t length = ref_length(entry.ref);
        if (length == kLongRecord)
            return; // a long record's length lies before it: such a chunk stays as it is
        start = std::min(start, ref_position(entry.ref));
        bytes += length;
    }
    if (bytes > scratch.size())
        return;
    std::size_t at = 0;
    for (Entry& entry : entries) {
        const std::size_t length = ref_length(entry.ref);
        std::memcpy(scratch.data() + at, block_ + ref_position(entry.ref), length);
        entry.ref = make_ref(start + at, length);
        at += length;
    }
    std::memcpy(block_ + start, scratch.data(), bytes);
}

std::string_view Window::last_sorted(const KeyOrder& order) const {
    const Entry* last = nullptr;
    for (std::size_t k = 0; k < chunks(); ++k) {
        const Entry& candidate = chunk(k).back();
        if (last == nullptr || before(order, *last, candidate))
            last = &candidate;
    }
    return record(*last);
}

namespace {

// A sorted chunk of the window, or a part of one, record by record.
class ChunkSource final : public RecordSource {
public:
    ChunkSource(const Entry* first, const Entry* last, const Window& window)
        : at_(first), last_(last), window_(window) {}
    Status next(std::string_view& record) override {
        if (at_ == last_)
            return Status::End;
        // Records come in key order from all over the chunk: ask for later ones early.
        constexpr std::ptrdiff_t kAhead = 4;
        if (last_ - at_ > kAhead)
            __builtin_prefetch(window_.record(at_[kAhead]).data());
        record = window_.record(*at_);
        ++at_;
        return Status::Record;
    }

private:
    const Entry* at_;
    const Entry* last_;
    const Window& window_;
};

bool merge_chunks(const std::vector<ChunkSource>& parts, const KeyOrder& order, RecordSink& sink) {
    std::vector<ChunkSource> chunks = parts;
    std::vector<RecordSource*> sources;
    for (ChunkSource& chunk : chunks)
        sources.push_back(&chunk);
    bool read_failed = false;
    return merge_sources(sources, order, sink, read_failed);
}

// Samples per slice: enough that the slices come out of about the size aimed at.
constexpr std::size_t kSamplesPerSlice = 64;

} // namespace

bool Window::write_sorted(const KeyOrder& order, RecordSink& sink) const {
    std::vector<ChunkSource> whole;
    for (std::size_t k = 0; k < chunks(); ++k) {
        const std::span<Entry> entries = chunk(k);
        whole.emplace_back(entries.data(), entries.data() + entries.size(), *this);
    }
    return merge_chunks(whole, order, sink);
}

bool Window::write_sorted(const KeyOrder& order, const ParallelOutput& output) const {
    // Slices of about half a buffer (records and run length fields), so most fit theirs whole.
    const std::size_t target = std::max<std::size_t>(1, output.buffers.front().size() / 2);
    const std::size_t bytes = used_ + 2 * count_;
    std::size_t slices = std::max(output.threads, (bytes + target - 1) / target);

    // Every stride-th entry of each sorted chunk, in order: the slices are cut at some of them.
    const std::size_t room = std::min(output.samples.size(), slices * kSamplesPerSlice);
    const std::size_t stride =
        std::max<std::size_t>(1, (count_ + room - 1) / std::max<std::size_t>(room, 1));
    Entry* samples = output.samples.data();
    std::size_t sampled = 0;
    for (std::size_t k = 0; k < chunks() && room > 0; ++k) {
        const std::span<Entry> entries = chunk(k);
        for (std::size_t i = stride - 1; i < entries.size(); i += stride)
            samples[sampled++] = entries[i];
    }
    auto before = [&](const Entry& a, const Entry& b) { return this->before(order, a, b); };
    std::sort(samples, samples + sampled, before);
    slices = std::min(slices, sampled + 1);

    // Slice s holds the records from cut s - 1 (included) to cut s, in every chunk.
    auto cut = [&](std::size_t chunk_index, std::size_t s) -> const Entry* {
        const std::span<Entry> entries = chunk(chunk_index);
        if (s == 0)
            return entries.data();
        if (s == slices)
            return entries.data() + entries.size();
        const Entry& splitter = samples[s * sampled / slices];
        return std::lower_bound(entries.data(), entries.data() + entries.size(), splitter, before);
    };
    auto fill = [&](std::size_t slice, BufferedWriter& out) {
        std::vector<ChunkSource> parts;
        for (std::size_t k = 0; k < chunks(); ++k)
            parts.emplace_back(cut(k, slice), cut(k, slice + 1), *this);
        const std::unique_ptr<RecordSink> sink = output.make_sink(out);
        return merge_chunks(parts, order, *sink);
    };
    return write_slices(slices, output.threads, output.buffers, output.write, fill);
}

} // namespace tarv::recseq
