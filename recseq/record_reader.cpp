#include "recseq/record_reader.hpp"

#include <algorithm>
#include <cstring>
#include <exception>

namespace tarv::recseq {

RecordReader::RecordReader(platform::BinaryFile& file, std::size_t usual_length,
                           std::size_t buffer_size)
    : file_(file), buffer_(std::max(buffer_size, 2 * usual_length)) {}

RecordReader::Status RecordReader::refill() {
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
    }
    if (len_ == buffer_.size()) {
        // One line fills the buffer: make room for the rest of it.
        wanted_bytes_ = 2 * static_cast<std::uint64_t>(buffer_.size());
        try {
            buffer_.resize(2 * buffer_.size());
        } catch (const std::exception&) { // bad_alloc, or length_error past the largest size
            return Status::NoMemory;
        }
    }
    const std::ptrdiff_t got = file_.read(buffer_.data() + len_, buffer_.size() - len_);
    if (got < 0)
        return Status::Error;
    if (static_cast<std::size_t>(got) < buffer_.size() - len_)
        eof_ = true;
    len_ += static_cast<std::size_t>(got);
    return Status::Record;
}

RecordReader::Status RecordReader::next(std::string_view& record) {
    std::size_t searched = 0; // bytes from pos_ on known to hold no line feed
    for (;;) {
        const std::size_t available = len_ - pos_;
        const char* start = buffer_.data() + pos_;
        std::size_t length = 0;
        if (const void* lf = std::memchr(start + searched, '\n', available - searched)) {
            length = static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
        } else if (eof_) {
            if (available == 0)
                return Status::End;
            length = available;
        } else {
            searched = available;
            const Status status = refill();
            if (status != Status::Record)
                return status;
            continue;
        }
        record = std::string_view(start, length);
        pos_ += length;
        return Status::Record;
    }
}

} // namespace tarv::recseq
