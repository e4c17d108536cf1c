#pragma once
// The index file: one fixed-width record per indexed entry, 60 characters and a line end.
//   1-6 name, 7-9 extension, 10-21 uploader, 22-23 library, 24-26 type, 27-35 size,
//   36-41 count, 42-49 date yyyymmdd, 50-60 the entry's byte offset in the catalog.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/reporter.hpp"
#include "platform/text_stream.hpp"

namespace tarv {

inline constexpr std::size_t kIndexRecordLength = 60;
inline constexpr int kRecordWrongLength = 255;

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

class IndexRecord {
public:
    enum class Mode { Read, Write };

    // Closes a stream that is open, then opens `name`. 0 on success; on failure reports the
    // file-error message ("open") and returns 1.
    int open(const std::string& name, Mode mode, Reporter& reporter);
    // 0, or non-zero when buffered writes were lost.
    int close();
    bool is_open() const { return reader_.is_open() || writer_.is_open(); }

    // Reads the next line (at most 254 characters, line end included) and cuts it.
    bool read_next();
    bool at_end() const { return reader_.at_end(); }
    // True when the last read_next failed on a read error (not at the end of the file).
    bool read_failed() const { return read_failed_; }
    void rewind();
    // Byte positions in the index file being read: where the next read starts, a move there,
    // and the file's size.
    std::uint64_t tell() const { return reader_.tell(); }
    bool seek(std::uint64_t position);
    std::optional<std::uint64_t> file_size() const { return reader_.size(); }

    // The record text formatted from the fields; 60 characters when every field fits.
    std::string format() const;
    void format_into(std::string& out) const;
    // Writes the formatted record and a line end: the characters written, -1 when the write
    // failed, or kRecordWrongLength (nothing written) when the text is not 60 characters.
    int format_and_write();
    // Writes records formatted already, each with its line end; false when the write failed.
    bool write_formatted(std::string_view records);

    void set_from_text(std::string_view text);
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

    platform::TextReader reader_;
    platform::TextWriter writer_;
    bool read_failed_ = false;
};

} // namespace tarv
