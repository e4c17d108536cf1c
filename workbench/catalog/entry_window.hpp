#pragma once
// Index records taken a window at a time, with the first bytes of their entries read ahead in
// the catalog's order. After a Sort the index visits entries in an order unrelated to their place
// in the catalog; read one by one, each entry costs a read of its own at a far place. A window
// of records has its entries read in offset order instead, near ones in one read, and then
// hands them out in index order: each record's entry is put in the catalog reader, so that the
// reader's seek to the record's offset is served from the bytes read ahead. What the bytes
// ahead do not cover (a long entry, an entry that could not be read ahead) the reader reads as
// it would have: the lines delivered, and any read error met, are those of a plain seek.
//
// Memory stays bounded whatever the catalog's size: a window holds at most kWindowRecords
// records and kWindowBytes of entry bytes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/index_file.hpp"
#include "common/index_record.hpp"
#include "common/reporter.hpp"
#include "platform/text_stream.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace tarv::workbench {

class EntryWindow {
public:
    static constexpr std::size_t kWindowRecords = 4096;
    static constexpr std::size_t kWindowBytes = std::size_t{4} << 20;

    EntryWindow(IndexFile& index, platform::TextReader& catalog)
        : index_(index), catalog_(catalog) {}

    // The next record of the index (record() holds it), with its entry's first bytes put in
    // the catalog reader; End or Failed as the index's read_next gave them, in their turn:
    // after the records read before them.
    IndexRead next();
    const IndexRecord& record() const { return records_[order_in_index_]; }
    // Gives up the records read ahead and not handed out: the index is put back just behind the
    // record handed out last, where reading it one record at a time would stand (a reader that
    // goes on otherwise, or waits on a user, reads the index and the catalog as they are then).
    // False when the index cannot be put back.
    bool drop();

private:
    struct Held {
        std::size_t at = 0;   // in bytes_
        std::size_t size = 0; // none when nothing was read ahead for the entry
    };

    void fill();
    void read_ahead();

    IndexFile& index_;
    platform::TextReader& catalog_;
    std::vector<IndexRecord> records_;
    std::vector<Held> held_;
    std::vector<std::pair<std::int64_t, std::uint32_t>> keys_;
    std::vector<std::uint32_t> by_offset_;
    std::vector<std::uint64_t> behind_; // per record: the index's position just behind it
    std::uint64_t window_start_ = 0;    // the index's position before the window's first
    std::vector<char> bytes_;
    std::size_t count_ = 0;              // records in the window
    std::size_t order_in_index_ = 0;     // the record handed out last
    std::size_t next_ = 0;               // the record to hand out next
    IndexRead last_ = IndexRead::Record; // what ended the window: a record when it was full
};

// The next record through the window, as read_next_record gives it from the index (a read error
// reported with the index's name).
RecordRead read_next_record(EntryWindow& window, const std::string& index_name, Reporter& reporter);

} // namespace tarv::workbench
