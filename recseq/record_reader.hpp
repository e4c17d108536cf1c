#pragma once
// Cuts a binary file into records: each record runs up to and including the next line feed, or
// is cut after `max_length` characters, whichever comes first. A last line without a line feed
// is a record too.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/binary_file.hpp"

namespace tarv::recseq {

class RecordReader {
public:
    enum class Status { Record, End, Error };

    RecordReader(platform::BinaryFile& file, std::size_t max_length,
                 std::size_t buffer_size = 1 << 20);

    // The next record; the view stays valid until the next call.
    Status next(std::string_view& record);

private:
    bool refill();

    platform::BinaryFile& file_;
    std::size_t max_length_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool eof_ = false;
};

} // namespace tarv::recseq
