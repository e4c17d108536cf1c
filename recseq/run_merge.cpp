#include "recseq/run_merge.hpp"

#include <algorithm>
#include <cstring>

namespace tarv::recseq {

RunReader::RunReader(platform::BinaryFile& file, Run run, char* buffer, std::size_t capacity)
    : file_(file), at_(run.begin), end_(run.end), buffer_(buffer), capacity_(capacity) {}

bool RunReader::refill() {
    if (pos_ > 0) {
        std::memmove(buffer_, buffer_ + pos_, len_ - pos_);
        len_ -= pos_;
        pos_ = 0;
    }
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(capacity_ - len_, end_ - at_));
    const std::ptrdiff_t got = file_.read_at(buffer_ + len_, wanted, at_);
    if (got != static_cast<std::ptrdiff_t>(wanted)) return false;
    len_ += wanted;
    at_ += wanted;
    return true;
}

RecordSource::Status RunReader::next(std::string_view& record) {
    for (;;) {
        const std::size_t available = len_ - pos_;
        if (available >= 2) {
            const auto* p = reinterpret_cast<const unsigned char*>(buffer_ + pos_);
            const std::size_t length = static_cast<std::size_t>(p[0]) | (static_cast<std::size_t>(p[1]) << 8);
            if (available >= 2 + length) {
                record = std::string_view(buffer_ + pos_ + 2, length);
                pos_ += 2 + length;
                return Status::Record;
            }
        }
        if (at_ == end_) return available == 0 ? Status::End : Status::Error;
        if (available == capacity_ || !refill()) return Status::Error;
    }
}

bool merge_runs(platform::BinaryFile& file, const std::vector<Run>& runs, char* memory,
                std::size_t memory_bytes, const KeyOrder& order, RecordSink& sink,
                bool& read_failed) {
    const std::size_t share = memory_bytes / runs.size();
    std::vector<RunReader> readers;
    readers.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) readers.emplace_back(file, runs[i], memory + i * share, share);

    std::vector<RecordSource*> sources;
    for (RunReader& reader : readers) sources.push_back(&reader);
    return merge_sources(sources, order, sink, read_failed);
}

} // namespace tarv::recseq
