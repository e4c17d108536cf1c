#pragma once
// One record of the index file: a fixed-width line per indexed entry, 60 characters and a line
// end (the file itself is IndexFile's, common/index_file.hpp).
//   1-6 name, 7-9 extension, 10-21 uploader, 22-23 library, 24-26 type, 27-35 size,
//   36-41 count, 42-49 date yyyymmdd, 50-60 the entry's byte offset in the catalog.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarv {

inline constexpr std::size_t kIndexRecordLength = 60;

// The eight field texts and the offset of one record, as views (for formatting without copies).
struct RecordFields {
    std::string_view name;
    std::string_view extension;
    std::string_view uploader;
    std::string_view library;
    std::string_view type;
    std::string_view size;
    std::string_view count;
    std::string_view date;
    std::int64_t offset = 0;
};

// Formats a record: "%-6s%-3s%-12s%2s%-3s%9s%6s%-8s%011ld" after the fields' trailing blanks
// (and the library's leading ones) are dropped. 60 characters when every field fits.
void format_record(std::string& out, const RecordFields& fields);

// Bytes that put_record_ahead may read from a text's start, and may write behind the record.
inline constexpr std::size_t kRecordTextReadAhead = 16;
inline constexpr std::size_t kRecordSlack = 2 * kRecordTextReadAhead;

// The record and CR LF at `to`, in a buffer of the caller's, when every field fits its column and
// the offset its 11 digits (the record is then 60 characters, as format_record makes it); false,
// with nothing written, when not. Each text but the date must have kRecordTextReadAhead bytes
// readable from its start (as texts cut from an entry scanner's held header lines have); each is
// put in place by a move of that length, and the kRecordSlack bytes behind the line end may be
// written over.
bool put_record_ahead(char* to, const RecordFields& fields);

class IndexRecord;

// Whether formatting the record's fields gives back the 60 characters its text was cut from (a
// record as the index is written, its line end aside): it may then be written as it was read.
bool formats_as_read(const IndexRecord& record);

// One index record as a value: its text and the fields cut from it. Reading and writing the
// index file is IndexFile's work.
class IndexRecord {
public:
    // The record text formatted from the fields; 60 characters when every field fits.
    std::string format() const;
    void format_into(std::string& out) const;

    // Takes the text (a line of the index, its line end included or not) and cuts it into the
    // fields; a short line gives the fields it reaches and empty ones behind its end.
    void set_from_text(std::string_view text);
    // The same for a line as the index file delivers it: its text, then "\n" when it ended.
    void set_from_line(std::string_view text, bool has_end);
    // Compares `length` characters from 0-based column `start` with another record's text.
    int compare_columns(std::string_view other, std::size_t length, std::size_t start) const;
    std::size_t length() const { return record_text.size(); }

    std::string record_text;
    std::string offset_text;
    std::string name;
    std::string extension;
    std::string uploader;
    std::string library;
    std::string type;
    std::string size;
    std::string count;
    std::string date;
    std::int64_t offset = 0;

private:
    void cut();
};

} // namespace tarv
