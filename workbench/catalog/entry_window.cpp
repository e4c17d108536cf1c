#include "workbench/catalog/entry_window.hpp"

#include <algorithm>

#include "platform/fd_io.hpp"

namespace tarv::workbench {

namespace {

// The bytes read ahead for an entry: about an entry and the next entry's header line.
constexpr std::uint64_t kEntryReach = 1024;
// Entries read ahead closer than this after the one before them are read in the same read.
constexpr std::uint64_t kJoinGap = 1024;
// The most of a run's bytes handed to the reader with an entry: the reader takes what it is
// given, and reads on by itself for an entry longer than that.
constexpr std::size_t kHeldMost = 2048;

} // namespace

IndexRead EntryWindow::next() {
    if (next_ == count_) {
        if (last_ != IndexRead::Record)
            return last_;
        fill();
        if (count_ == 0)
            return last_;
    }
    order_in_index_ = next_++;
    const Held& held = held_[order_in_index_];
    if (held.size > 0) {
        const auto offset = static_cast<std::uint64_t>(records_[order_in_index_].offset);
        catalog_.hold(offset, std::string_view(bytes_.data() + held.at, held.size));
    }
    return IndexRead::Record;
}

bool EntryWindow::drop() {
    const bool ahead = next_ < count_ || last_ != IndexRead::Record;
    const std::uint64_t back = next_ == 0 ? window_start_ : behind_[next_ - 1];
    count_ = 0;
    next_ = 0;
    last_ = IndexRead::Record;
    return !ahead || index_.seek(back) == IndexSeek::Moved;
}

void EntryWindow::fill() {
    if (records_.size() < kWindowRecords) {
        records_.resize(kWindowRecords);
        behind_.resize(kWindowRecords);
    }
    count_ = 0;
    next_ = 0;
    window_start_ = index_.tell();
    while (count_ < kWindowRecords) {
        last_ = index_.read_next(records_[count_]);
        if (last_ != IndexRead::Record)
            break;
        behind_[count_++] = index_.tell();
    }
    read_ahead();
}

// Reads the window's entries in offset order, a run of near entries in one read, as far as
// the room for bytes goes. An entry left out, or whose read fails, is read by the catalog
// reader itself when it is asked for.
void EntryWindow::read_ahead() {
    held_.assign(count_, Held{});
    // Sorted as (offset, record) pairs: the records themselves are too large to be looked
    // at again and again by a sort.
    keys_.resize(count_);
    for (std::size_t i = 0; i < count_; ++i)
        keys_[i] = {records_[i].offset, static_cast<std::uint32_t>(i)};
    std::sort(keys_.begin(), keys_.end());
    by_offset_.resize(count_);
    for (std::size_t i = 0; i < count_; ++i)
        by_offset_[i] = keys_[i].second;
    if (bytes_.size() < kWindowBytes)
        bytes_.resize(kWindowBytes);
    const int fd = catalog_.fd();
    std::size_t used = 0;
    std::size_t first = 0;
    while (first < count_ && fd >= 0) {
        const std::int64_t from = records_[by_offset_[first]].offset;
        std::size_t last = first;
        while (last + 1 < count_ &&
               static_cast<std::uint64_t>(records_[by_offset_[last + 1]].offset -
                                          records_[by_offset_[last]].offset) < kJoinGap)
            ++last;
        const std::size_t run = first;
        first = last + 1;
        if (from < 0)
            continue; // an offset no seek can reach: the reader tells so itself
        const std::uint64_t span =
            static_cast<std::uint64_t>(records_[by_offset_[last]].offset - from) + kEntryReach;
        if (span > kWindowBytes - used)
            break;
        const std::ptrdiff_t got =
            platform::read_full_at(fd, bytes_.data() + used, static_cast<std::size_t>(span),
                                   static_cast<std::uint64_t>(from));
        if (got <= 0)
            continue;
        for (std::size_t i = run; i <= last; ++i) {
            const auto into = static_cast<std::size_t>(records_[by_offset_[i]].offset - from);
            if (into < static_cast<std::size_t>(got))
                held_[by_offset_[i]] = {used + into,
                                        std::min(static_cast<std::size_t>(got) - into, kHeldMost)};
        }
        used += static_cast<std::size_t>(got);
    }
}

RecordRead read_next_record(EntryWindow& window, const std::string& index_name,
                            Reporter& reporter) {
    switch (window.next()) {
    case IndexRead::Record:
        return RecordRead::Read;
    case IndexRead::End:
        return RecordRead::End;
    case IndexRead::Failed:
        break;
    }
    reporter.file_error(index_name, FileVerb::Read);
    return RecordRead::ReadError;
}

} // namespace tarv::workbench
