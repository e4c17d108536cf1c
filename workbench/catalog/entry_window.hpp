#pragma once
// Index records taken a batch at a time, with the first bytes of their entries read ahead by
// worker threads while the batch before is handed out. After a Sort the index visits entries in
// an order unrelated to their place in the catalog: each entry costs a read of its own at a far
// place, and the reads, not the work on the entries, take most of the time. Here those reads are
// made on other processors, several at once, and each record is handed out in index order with
// its entry's first bytes put in the catalog reader, so that the reader's seek to the record's
// offset is served from them. What they do not cover (a long entry, an entry that could not be
// read ahead) the reader reads as it would have: the lines delivered, and any read error met,
// are those of a plain seek. Records already in the catalog's order (an index as built) are
// handed out without reading ahead: the reader reads on through them by itself.
//
// Memory stays bounded whatever the catalog's size: two batches of kBatchRecords records and
// kEntryReach bytes each, and what a test leaves for each (at most kMostLeft bytes; see
// set_test).

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "common/index_file.hpp"
#include "common/index_record.hpp"
#include "common/reporter.hpp"
#include "platform/text_stream.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace tarv::workbench {

// What a test run on a reader thread told of an entry (see EntryWindow::set_test).
enum class EntryVerdict : unsigned char { Untested, Qualifies, DoesNotQualify };

class EntryWindow {
public:
    static constexpr std::size_t kBatchRecords = 1024;
    // The bytes read ahead for an entry: about an entry and the next entry's header line.
    static constexpr std::size_t kEntryReach = 1024;
    // The most a test leaves for an entry; an entry it would leave more for goes untested.
    static constexpr std::size_t kMostLeft = 2 * kEntryReach;
    // The block a test's reader reads on in behind the bytes read ahead.
    static constexpr std::size_t kTesterBlock = 8192;

    EntryWindow(IndexFile& index, platform::TextReader& catalog)
        : index_(index), catalog_(catalog) {}
    ~EntryWindow();
    EntryWindow(const EntryWindow&) = delete;
    EntryWindow& operator=(const EntryWindow&) = delete;

    // The next record of the index (record() holds it), with its entry's first bytes put in
    // the catalog reader; End or Failed as the index's read_next gave them, in their turn:
    // after the records read before them.
    IndexRead next();
    const IndexRecord& record() const { return batches_[current_].records[handed_]; }
    // A test put to each entry read ahead from now on, on the thread that read it, with a catalog
    // reader of that thread's own: it holds the bytes read ahead and reads on in the file where
    // the test needs more. Untested stands for an entry the test cannot tell of (a read that
    // failed): the caller tests that one itself. It runs on several threads at once, and may
    // leave text for the caller in `left` (empty when it is called; at most kMostLeft bytes are
    // kept). An entry the test told of is put in the catalog reader only when it qualifies and
    // `reads_qualifying` says the caller reads those (a seek there reads the file then, as it
    // would anyway).
    using EntryTest = std::function<EntryVerdict(platform::TextReader& catalog,
                                                 const IndexRecord& record, std::string& left)>;
    void set_test(EntryTest test, bool reads_qualifying) {
        test_ = std::make_shared<const EntryTest>(std::move(test));
        reads_qualifying_ = reads_qualifying;
    }
    // What the test in force told of the record handed out last: Untested when its entry was
    // not read ahead, or was read before that test was set.
    EntryVerdict verdict() const {
        const Batch& batch = batches_[current_];
        return batch.test == test_ ? batch.verdicts[handed_] : EntryVerdict::Untested;
    }
    // What the test left for the record handed out last (nothing unless it told of it).
    const std::string& left() const {
        static const std::string nothing;
        return verdict() == EntryVerdict::Untested ? nothing : batches_[current_].left[handed_];
    }
    // Gives up the records read ahead and not handed out: the index is put back just behind the
    // record handed out last, where reading it one record at a time would stand (a reader that
    // goes on otherwise, or waits on a user, reads the index and the catalog as they are then).
    // False when the index cannot be put back.
    bool drop();

private:
    struct Batch {
        std::vector<IndexRecord> records;
        std::vector<std::uint64_t> behind;     // per record: the index's position just behind it
        std::vector<std::size_t> held;         // per record: the bytes read ahead (0: none)
        std::vector<char> bytes;               // kEntryReach per record
        std::vector<EntryVerdict> verdicts;    // per record: what the batch's test told
        std::vector<std::string> left;         // per record: what the test left
        std::shared_ptr<const EntryTest> test; // the test in force when the batch was read
        std::size_t count = 0;
        IndexRead last = IndexRead::Record; // what ended the batch: a record when it is full
        // The first record whose entry no thread has taken yet: each thread takes a few at a
        // time, so that a thread the system lets wait leaves its entries to the others.
        std::atomic<std::size_t> untaken{0};
    };

    // The reader threads, started with the first batch read ahead and kept until the window
    // goes: they take the entries of every batch handed to them between them, and the window's
    // own thread takes some too when it has to wait for them.
    struct Readers {
        std::mutex mutex;
        std::condition_variable work; // a batch to read, or the end
        std::condition_variable done; // every thread done with the batch
        Batch* batch = nullptr;
        int fd = -1;
        std::uint64_t round = 0; // counts the batches handed out
        std::size_t busy = 0;    // threads still reading the batch
        bool ending = false;
        std::vector<std::thread> threads;
    };

    void read_records(Batch& batch);
    void start_reading_ahead(Batch& batch);
    bool start_readers();
    void wait_for_readers();
    void serve();
    // Reads the entries no thread has taken yet, a few at a time, until none is left; `tester`
    // is the calling thread's reader for the batch's test.
    static void read_entries(int fd, Batch& batch, platform::TextReader& tester);

    IndexFile& index_;
    platform::TextReader& catalog_;
    Batch batches_[2];
    std::size_t current_ = 0;         // the batch being handed out
    std::size_t handed_ = 0;          // its record handed out last
    std::size_t next_ = 0;            // its record to hand out next
    bool started_ = false;            // records have been read since the start or the last drop
    bool other_ready_ = false;        // the other batch holds the records that follow
    std::uint64_t behind_handed_ = 0; // the index's position behind the record handed out last
    Readers readers_;
    bool no_readers_ = false; // no thread could be started: batches are read in this thread
    std::shared_ptr<const EntryTest> test_;
    bool reads_qualifying_ = true;
    platform::TextReader own_tester_{kTesterBlock}; // this thread's reader for the test
};

// The next record through the window, as read_next_record gives it from the index (a read error
// reported with the index's name).
RecordRead read_next_record(EntryWindow& window, const std::string& index_name, Reporter& reporter);

} // namespace tarv::workbench
