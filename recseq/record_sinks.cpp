#include "recseq/record_sinks.hpp"

#include <algorithm>
#include <cstring>

namespace tarv::recseq {

BufferedWriter::BufferedWriter(platform::BinaryFile& file, std::size_t capacity)
    : write_([&file](std::string_view bytes) { return file.write(bytes.data(), bytes.size()); }),
      buffer_(capacity) {}

BufferedWriter::BufferedWriter(platform::ReplacementFile& file, std::size_t capacity)
    : write_([&file](std::string_view bytes) { return file.write_raw(bytes); }), buffer_(capacity) {
}

bool BufferedWriter::put(std::string_view bytes) {
    written_ += bytes.size();
    if (bytes.size() > buffer_.size() - used_) {
        if (!flush())
            return false;
        if (bytes.size() >= buffer_.size())
            return write_(bytes);
    }
    std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
}

bool BufferedWriter::flush() {
    const std::size_t used = used_;
    used_ = 0;
    if (used == 0)
        return true;
    return write_(std::string_view(buffer_.data(), used));
}

namespace {

// Writes the length field of a record to `field` (room for kRunLongFieldSize bytes); its size.
std::size_t run_length_field(std::size_t record_length, char* field) {
    const std::size_t short_length = std::min(record_length, kRunLongRecord);
    field[0] = static_cast<char>(short_length & 0xFF);
    field[1] = static_cast<char>((short_length >> 8) & 0xFF);
    if (short_length < kRunLongRecord)
        return 2;
    for (std::size_t i = 0; i < 8; ++i)
        field[2 + i] = static_cast<char>((record_length >> (8 * i)) & 0xFF);
    return kRunLongFieldSize;
}

} // namespace

bool RunWriter::put(std::string_view record) {
    char field[kRunLongFieldSize];
    const std::size_t size = run_length_field(record.size(), field);
    return out_.put(std::string_view(field, size)) && out_.put(record);
}

bool SortedOutput::put(std::string_view record) {
    if (owes_line_end_ && !out_.put(line_end_))
        return false;
    owes_line_end_ = record.empty() || record.back() != '\n';
    return out_.put(record);
}

} // namespace tarv::recseq
