#pragma once
// Cuts a binary file into records: each record runs up to and including the next line feed,
// however long the line is. A last line without a line feed is a record too.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/binary_file.hpp"

namespace tarv::recseq {

class RecordReader {
public:
    // NoMemory: a line longer than the buffer, which could not be made large enough.
    enum class Status { Record, End, Error, NoMemory };

    // The buffer holds `buffer_size` bytes, or at least two records of `usual_length`, and
    // grows for a longer line.
    RecordReader(platform::BinaryFile& file, std::size_t usual_length,
                 std::size_t buffer_size = 1 << 20);
    // Reads through a buffer it is lent (of at least two records of `usual_length`); only a
    // longer line makes it take memory of its own.
    RecordReader(platform::BinaryFile& file, std::span<char> buffer);

    // The next record; the view stays valid until the next call.
    Status next(std::string_view& record);

    // The buffer size asked for when next() gave NoMemory.
    std::uint64_t wanted_bytes() const { return wanted_bytes_; }

private:
    Status refill();

    platform::BinaryFile& file_;
    std::vector<char> own_; // the buffer when not lent, or grown for a long line
    char* buffer_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
    std::uint64_t wanted_bytes_ = 0;
};

} // namespace tarv::recseq
