/*
 * Reads runs of length-prefixed records back from the temporary file and merges them. Each
 * RunReader works in its own slice of a shared memory area. It refills that slice with positioned
 * reads from its run and parses the length fields as RunWriter wrote them. A record that cannot
 * fit the slice is read into a vector of its own. merge_runs cuts the memory into equal slices,
 * one per run, and hands the readers to merge_sources.
 */
#include "recseq/run_merge.hpp"

#include <algorithm>
#include <cstring>
#include <exception>

namespace tarv::recseq {

RunReader::RunReader(platform::BinaryFile& file, Run run, char* buffer, std::size_t capacity)
    : file_(file), at_(run.begin), end_(run.end), buffer_(buffer), capacity_(capacity) {}

bool RunReader::refill() {
    if (pos_ > 0) {
        std::memmove(buffer_, buffer_ + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
    }
    // Reads no further than the run's end, so bytes of the following run are never taken; a short
    // read counts as failure.
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(capacity_ - len_, end_ - at_));
    const std::ptrdiff_t got = file_.read_at(buffer_ + len_, wanted, at_);
    if (got != static_cast<std::ptrdiff_t>(wanted))
        return false;
    // A run is read once: its disk space and cached pages can go at once, and the pages serve
    // the merge's output.
    file_.release(at_, wanted);
    len_ += wanted;
    at_ += wanted;
    return true;
}

RecordSource::Status RunReader::next(std::string_view& record) {
    for (;;) {
        const std::size_t available = len_ - pos_;
        if (available >= 2) {
            const auto* p = reinterpret_cast<const unsigned char*>(buffer_ + pos_);
            std::size_t header = 2;
            // E.g. bytes 0x2C 0x01 give length 300 with a 2-byte header; 0xFF 0xFF selects the
            // ten-byte field, whose eight length bytes are read only once all ten bytes are
            // buffered.
            std::uint64_t length =
                static_cast<std::size_t>(p[0]) | (static_cast<std::size_t>(p[1]) << 8);
            if (length == kRunLongRecord) {
                header = kRunLongFieldSize;
                length = 0;
                if (available >= header) {
                    for (std::size_t i = 0; i < 8; ++i)
                        length |= static_cast<std::uint64_t>(p[2 + i]) << (8 * i);
                }
            }
            // Written as a subtraction so a very large length cannot wrap the comparison.
            if (available >= header && available - header >= length) {
                record =
                    std::string_view(buffer_ + pos_ + header, static_cast<std::size_t>(length));
                pos_ += header + static_cast<std::size_t>(length);
                return Status::Record;
            }
            // A record whose header and body exceed the whole buffer can never be held there, so
            // it is read apart; otherwise the loop refills and tries again.
            if (available >= header && header + length > capacity_)
                return read_long(header, length, record);
        }
        // At the run's end, leftover bytes are a truncated record and count as an error.
        if (at_ == end_)
            return available == 0 ? Status::End : Status::Error;
        // A full buffer that still holds no complete record cannot be helped by refilling.
        if (available == capacity_ || !refill())
            return Status::Error;
    }
}

RecordSource::Status RunReader::read_long(std::size_t header, std::uint64_t length,
                                          std::string_view& record) {
    // held is the part of the record's body already buffered; it is copied first, and the rest is
    // read straight from the file at at_.
    const std::size_t held = len_ - pos_ - header;
    // A length reaching past the run's end is refused before any memory is allocated for it.
    if (length - held > end_ - at_)
        return Status::Error;
    try {
        long_record_.resize(static_cast<std::size_t>(length));
    } catch (const std::exception&) {
        return Status::Error;
    }
    std::memcpy(long_record_.data(), buffer_ + pos_ + header, held);
    const std::size_t rest = static_cast<std::size_t>(length) - held;
    if (file_.read_at(long_record_.data() + held, rest, at_) != static_cast<std::ptrdiff_t>(rest)) {
        return Status::Error;
    }
    at_ += rest;
    // The buffer is now fully consumed, so it is emptied; the next call refills from at_.
    pos_ = len_ = 0;
    record = std::string_view(long_record_.data(), long_record_.size());
    return Status::Record;
}

bool merge_runs(platform::BinaryFile& file, const std::vector<Run>& runs, char* memory,
                std::size_t memory_bytes, const KeyOrder& order, RecordSink& sink,
                bool& read_failed) {
    // Each run gets memory_bytes / runs.size() bytes; e.g. 8 MiB over 4 runs gives 2 MiB each;
    // runs must not be empty.
    const std::size_t share = memory_bytes / runs.size();
    std::vector<RunReader> readers;
    readers.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        readers.emplace_back(file, runs[i], memory + i * share, share);

    std::vector<RecordSource*> sources;
    for (RunReader& reader : readers)
        sources.push_back(&reader);
    return merge_sources(sources, order, sink, read_failed);
}

} // namespace tarv::recseq
