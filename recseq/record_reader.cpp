#include "recseq/record_reader.hpp"

#include <algorithm>
#include <cstring>

namespace tarv::recseq {

RecordReader::RecordReader(platform::BinaryFile& file, std::size_t max_length,
                           std::size_t buffer_size)
    : file_(file), max_length_(max_length), buffer_(std::max(buffer_size, 2 * max_length)) {}

bool RecordReader::refill() {
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
    }
    const std::ptrdiff_t got = file_.read(buffer_.data() + len_, buffer_.size() - len_);
    if (got < 0) return false;
    if (static_cast<std::size_t>(got) < buffer_.size() - len_) eof_ = true;
    len_ += static_cast<std::size_t>(got);
    return true;
}

RecordReader::Status RecordReader::next(std::string_view& record) {
    for (;;) {
        const std::size_t available = len_ - pos_;
        const std::size_t span = std::min(available, max_length_);
        const char* start = buffer_.data() + pos_;
        const void* lf = std::memchr(start, '\n', span);
        std::size_t length = 0;
        if (lf != nullptr) {
            length = static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
        } else if (available >= max_length_) {
            length = max_length_;
        } else if (eof_) {
            if (available == 0) return Status::End;
            length = available;
        } else {
            if (!refill()) return Status::Error;
            continue;
        }
        record = std::string_view(start, length);
        pos_ += length;
        return Status::Record;
    }
}

} // namespace tarv::recseq
