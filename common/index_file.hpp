#pragma once
// The index file opened for reading or writing: records go in and out as IndexRecord values.
// The file is closed when the object goes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/index_record.hpp"
#include "common/reporter.hpp"
#include "platform/text_stream.hpp"

namespace tarv {

enum class IndexOpen {
    Opened,
    Failed, // reported with the file-error message ("open")
};

enum class IndexRead {
    Record, // the next line is in the record, cut into its fields
    End,    // no line is left
    Failed, // a read error (not reported: the caller knows the file's name)
};

enum class IndexWrite {
    Written,
    WrongLength, // a field does not fit its column: nothing was written
    Failed,      // the write failed, or the file is not open for writing
};

enum class IndexClose {
    Closed,
    WritesLost, // buffered writes did not reach the file
};

enum class IndexSeek { Moved, Failed };

class IndexFile {
public:
    enum class Mode { Read, Write };

    // Closes a file that is open, then opens `name`; a failure is reported.
    IndexOpen open(const std::string& name, Mode mode, Reporter& reporter);
    IndexClose close();
    bool is_open() const { return reader_.is_open() || writer_.is_open(); }

    // Reads the next line (at most 254 characters, line end included) into the record.
    IndexRead read_next(IndexRecord& record);
    bool at_end() const { return reader_.at_end(); }
    IndexSeek rewind() { return seek(0); }
    // Byte positions in the file being read: where the next read starts, a move there, and the
    // file's size.
    std::uint64_t tell() const { return reader_.tell(); }
    IndexSeek seek(std::uint64_t position);
    std::optional<std::uint64_t> file_size() const { return reader_.size(); }

    // Writes the record formatted from its fields, then CR LF; only a record of exactly 60
    // characters is written.
    IndexWrite write(const IndexRecord& record);
    // Writes records formatted already, each with its line end.
    IndexWrite write_formatted(std::string_view records);

private:
    platform::TextReader reader_;
    platform::TextWriter writer_;
    std::string line_; // the record being written
};

} // namespace tarv
