#include "recseq/record_sinks.hpp"

#include <algorithm>
#include <cstring>

namespace tarv::recseq {

BufferedWriter::BufferedWriter(platform::BinaryFile& file, std::size_t capacity)
    : file_(file), buffer_(capacity) {}

bool BufferedWriter::put(std::string_view bytes) {
    written_ += bytes.size();
    if (bytes.size() > buffer_.size() - used_) {
        if (!flush()) return false;
        if (bytes.size() >= buffer_.size()) {
            if (!file_.write(bytes.data(), bytes.size())) return false;
            flushed_ += bytes.size();
            return true;
        }
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
}

bool BufferedWriter::flush() {
    const std::size_t used = used_;
    used_ = 0;
    if (used == 0) return true;
    if (!file_.write(buffer_.data(), used)) return false;
    flushed_ += used;
    if (writeback_step_ > 0 && flushed_ - written_back_ >= writeback_step_) {
        file_.start_writeback(written_back_, flushed_ - written_back_);
        written_back_ = flushed_;
    }
    return true;
}

bool RunWriter::put(std::string_view record) {
    const char length[2] = {static_cast<char>(record.size() & 0xFF),
                            static_cast<char>((record.size() >> 8) & 0xFF)};
    return out_.put(std::string_view(length, 2)) && out_.put(record);
}

bool SortedOutput::put(std::string_view record) {
    if (owes_line_end_ && !out_.put(line_end_)) return false;
    owes_line_end_ = record.empty() || record.back() != '\n';
    return out_.put(record);
}

} // namespace tarv::recseq
