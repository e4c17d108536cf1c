#include "workbench/catalog/entry_window.hpp"

#include <algorithm>
#include <system_error>

#include "platform/fd_io.hpp"
#include "platform/signal_mask.hpp"
#include "platform/thread_count.hpp"

namespace tarv::workbench {

namespace {

// The most threads that read a batch's entries: reads of the page cache go on side by side, one
// per processor the program may run on beside its own thread, which reads too while it waits.
constexpr std::size_t kMostReaders = 7;

std::size_t reader_count() {
    const std::size_t threads = platform::thread_count(
        {.processors = platform::processor_count(), .most = kMostReaders + 1});
    return threads - 1;
}

// The test's answer for an entry from the bytes read ahead for it, and what it left.
EntryVerdict judge(const EntryWindow::EntryTest& test, platform::TextReader& tester, int fd,
                   const IndexRecord& record, std::string_view bytes, std::string& left) {
    left.clear();
    if (tester.fd() != fd)
        tester.share(fd);
    EntryVerdict verdict = EntryVerdict::Untested;
    if (tester.hold(static_cast<std::uint64_t>(record.offset), bytes))
        verdict = test(tester, record, left);
    if (verdict == EntryVerdict::Untested || left.size() > EntryWindow::kMostLeft) {
        // Memory stays bounded: a long text is not kept, nor the room it took.
        std::string().swap(left);
        return EntryVerdict::Untested;
    }
    return verdict;
}

} // namespace

EntryWindow::~EntryWindow() {
    wait_for_readers();
    {
        const std::lock_guard lock(readers_.mutex);
        readers_.ending = true;
    }
    readers_.work.notify_all();
    for (std::thread& reader : readers_.threads)
        reader.join();
}

IndexRead EntryWindow::next() {
    if (!started_) {
        started_ = true;
        behind_handed_ = index_.tell();
        current_ = 0;
        next_ = 0;
        read_records(batches_[0]);
        start_reading_ahead(batches_[0]);
        wait_for_readers();
        other_ready_ = false;
    }
    Batch* batch = &batches_[current_];
    if (next_ == batch->count) {
        if (batch->last != IndexRead::Record)
            return batch->last;
        if (!other_ready_) {
            // Only for a batch read while the one before was being handed out is one waiting.
            read_records(batches_[1 - current_]);
            start_reading_ahead(batches_[1 - current_]);
        }
        wait_for_readers();
        current_ = 1 - current_;
        next_ = 0;
        other_ready_ = false;
        batch = &batches_[current_];
        if (batch->count == 0)
            return batch->last;
    }
    if (next_ == 0 && batch->last == IndexRead::Record) {
        // The records that follow are read now, and their entries while this batch goes out.
        read_records(batches_[1 - current_]);
        start_reading_ahead(batches_[1 - current_]);
        other_ready_ = true;
    }
    handed_ = next_++;
    behind_handed_ = batch->behind[handed_];
    const std::size_t held = batch->held[handed_];
    const auto offset = static_cast<std::uint64_t>(batch->records[handed_].offset);
    // An entry the reader holds already is served from its bytes as they stand; one whose test
    // leaves it unread is not put there.
    const EntryVerdict told = verdict();
    const bool unread = told == EntryVerdict::DoesNotQualify ||
                        (told == EntryVerdict::Qualifies && !reads_qualifying_);
    if (held > 0 && !unread && !catalog_.holds(offset))
        catalog_.hold(offset, std::string_view(batch->bytes.data() + handed_ * kEntryReach, held));
    return IndexRead::Record;
}

bool EntryWindow::drop() {
    wait_for_readers();
    const bool read_past = started_;
    started_ = false;
    other_ready_ = false;
    batches_[0].count = batches_[1].count = 0;
    next_ = 0;
    return !read_past || index_.seek(behind_handed_) == IndexSeek::Moved;
}

void EntryWindow::read_records(Batch& batch) {
    if (batch.records.size() < kBatchRecords) {
        batch.records.resize(kBatchRecords);
        batch.behind.resize(kBatchRecords);
        batch.held.resize(kBatchRecords);
        batch.verdicts.resize(kBatchRecords);
        batch.left.resize(kBatchRecords);
    }
    batch.count = 0;
    while (batch.count < kBatchRecords) {
        batch.last = index_.read_next(batch.records[batch.count]);
        if (batch.last != IndexRead::Record)
            break;
        batch.behind[batch.count++] = index_.tell();
    }
}

// Hands the batch's entries to the reader threads; read in this thread when none
// can be started. Records in the catalog's order are left to the catalog reader.
void EntryWindow::start_reading_ahead(Batch& batch) {
    std::fill_n(batch.held.begin(), batch.count, std::size_t{0});
    std::fill_n(batch.verdicts.begin(), batch.count, EntryVerdict::Untested);
    batch.test = test_;
    const auto in_catalog_order = [&] {
        for (std::size_t i = 1; i < batch.count; ++i) {
            if (batch.records[i].offset < batch.records[i - 1].offset)
                return false;
        }
        return true;
    };
    const int fd = catalog_.fd();
    if (batch.count == 0 || fd < 0 || in_catalog_order())
        return;
    if (batch.bytes.size() < kBatchRecords * kEntryReach)
        batch.bytes.resize(kBatchRecords * kEntryReach);
    batch.untaken.store(0, std::memory_order_relaxed);
    if (!start_readers()) {
        read_entries(fd, batch, own_tester_);
        return;
    }
    {
        const std::lock_guard lock(readers_.mutex);
        readers_.batch = &batch;
        readers_.fd = fd;
        readers_.busy = readers_.threads.size();
        ++readers_.round;
    }
    readers_.work.notify_all();
}

// Starts the reader threads once; false when none could be started.
bool EntryWindow::start_readers() {
    if (!readers_.threads.empty() || no_readers_)
        return !no_readers_;
    const std::lock_guard lock(readers_.mutex);
    // Signals go to the program's own thread, which waits on keys, not to a reader.
    const platform::AllSignalsBlocked quiet;
    const std::size_t readers = reader_count();
    for (std::size_t n = 0; n < readers; ++n) {
        try {
            readers_.threads.emplace_back(&EntryWindow::serve, this);
        } catch (const std::system_error&) {
            break;
        }
    }
    // The threads started take every batch between them, however few they are.
    no_readers_ = readers_.threads.empty();
    return !no_readers_;
}

void EntryWindow::wait_for_readers() {
    std::unique_lock lock(readers_.mutex);
    if (readers_.busy == 0)
        return;
    Batch& batch = *readers_.batch;
    const int fd = readers_.fd;
    lock.unlock();
    read_entries(fd, batch, own_tester_);
    lock.lock();
    readers_.done.wait(lock, [&] { return readers_.busy == 0; });
}

// A reader thread: the entries it takes of each batch handed out, until the window goes.
void EntryWindow::serve() {
    platform::TextReader tester(kTesterBlock);
    std::uint64_t served = 0;
    std::unique_lock lock(readers_.mutex);
    for (;;) {
        readers_.work.wait(lock, [&] { return readers_.ending || readers_.round != served; });
        if (readers_.ending)
            return;
        served = readers_.round;
        Batch& batch = *readers_.batch;
        const int fd = readers_.fd;
        lock.unlock();
        read_entries(fd, batch, tester);
        lock.lock();
        if (--readers_.busy == 0)
            readers_.done.notify_one();
    }
}

void EntryWindow::read_entries(int fd, Batch& batch, platform::TextReader& tester) {
    constexpr std::size_t kTaken = 8;
    for (;;) {
        const std::size_t from = batch.untaken.fetch_add(kTaken, std::memory_order_relaxed);
        if (from >= batch.count)
            return;
        for (std::size_t i = from; i < std::min(batch.count, from + kTaken); ++i) {
            const std::int64_t offset = batch.records[i].offset;
            if (offset < 0)
                continue; // no seek reaches it: the reader tells so itself
            char* const bytes = batch.bytes.data() + i * kEntryReach;
            const std::ptrdiff_t got =
                platform::read_full_at(fd, bytes, kEntryReach, static_cast<std::uint64_t>(offset));
            batch.held[i] = got > 0 ? static_cast<std::size_t>(got) : 0;
            if (batch.test && batch.held[i] > 0) {
                batch.verdicts[i] = judge(*batch.test, tester, fd, batch.records[i],
                                          std::string_view(bytes, batch.held[i]), batch.left[i]);
            }
        }
    }
}

RecordRead read_next_record(EntryWindow& window, const std::string& index_name,
                            Reporter& reporter) {
    return record_read(window.next(), index_name, reporter);
}

} // namespace tarv::workbench
