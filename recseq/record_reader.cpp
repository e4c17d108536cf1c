/*
 * Cuts a file into records that end at a line feed, through one buffer. next() scans the buffered
 * bytes for a line feed and returns a view into the buffer. It calls refill() only when none is
 * found. refill() slides the unread tail to the front, doubles the buffer into memory of its own
 * when a single line fills it, and then reads more. Because refill moves the bytes and may
 * reallocate them, a view lasts only until the next call.
 */
#include "recseq/record_reader.hpp"

#include <algorithm>
#include <cstring>
#include <exception>

namespace tarv::recseq {

// std::max keeps room for two records of usual_length even when buffer_size is smaller; e.g.
// usual_length 1 MiB with the default 1 MiB buffer gives a 2 MiB buffer.
RecordReader::RecordReader(platform::BinaryFile& file, std::size_t usual_length,
                           std::size_t buffer_size)
    : file_(file), own_(std::max(buffer_size, 2 * usual_length)), buffer_(own_.data()),
      size_(own_.size()) {}

// own_ stays empty here, so refill() can tell a lent buffer from its own memory by comparing
// addresses.
RecordReader::RecordReader(platform::BinaryFile& file, std::span<char> buffer)
    : file_(file), buffer_(buffer.data()), size_(buffer.size()) {}

RecordReader::Status RecordReader::refill() {
    // Sliding the unread bytes to the front reuses the consumed space; the buffer needs to grow
    // only when nothing was consumed and it is full.
    if (pos_ > 0) {
        std::memmove(buffer_, buffer_ + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
    }
    if (len_ == size_) {
        // One line fills the buffer: make room for the rest of it.
        wanted_bytes_ = 2 * static_cast<std::uint64_t>(size_);
        try {
            // When the buffer already was own_, resize keeps its bytes; a lent buffer's bytes must
            // be copied into the new memory.
            const bool lent = own_.data() != buffer_;
            own_.resize(2 * size_);
            if (lent)
                std::memcpy(own_.data(), buffer_, len_);
        } catch (const std::exception&) { // bad_alloc, or length_error past the largest size
            return Status::NoMemory;
        }
        buffer_ = own_.data();
        size_ = own_.size();
    }
    // A read shorter than the free space is taken as end of file; from then on next() returns the
    // unterminated remainder as the last record.
    const std::ptrdiff_t got = file_.read(buffer_ + len_, size_ - len_);
    if (got < 0)
        return Status::Error;
    if (static_cast<std::size_t>(got) < size_ - len_)
        eof_ = true;
    len_ += static_cast<std::size_t>(got);
    return Status::Record;
}

RecordReader::Status RecordReader::next(std::string_view& record) {
    std::size_t searched = 0; // bytes from pos_ on known to hold no line feed
    for (;;) {
        const std::size_t available = len_ - pos_;
        const char* start = buffer_ + pos_;
        std::size_t length = 0;
        // Only bytes not yet searched are scanned, so a long line spread over several refills is
        // scanned once; searched stays valid because refill keeps the bytes in order and puts pos_
        // at 0.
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
