/*
 * Gathers small writes into a buffer and hands full buffers to a drain, which may swap in another
 * buffer of the same size. Three record sinks are built on it. RunWriter puts a length field
 * before each record, in the form RunReader parses. SortedOutput and SortedPiece add a line end to
 * a record that lacks one, so records never run together.
 */
#include "recseq/record_sinks.hpp"

#include <algorithm>
#include <cstring>

namespace tarv::recseq {

// This drain writes at once and never swaps the buffer, so the char*& argument is left untouched.
BufferedWriter::Drain file_drain(platform::BinaryFile& file) {
    return
        [&file](std::string_view bytes, char*&) { return file.write(bytes.data(), bytes.size()); };
}

BufferedWriter::Drain file_drain(platform::ReplacementFile& file) {
    return [&file](std::string_view bytes, char*&) { return file.write_raw(bytes); };
}

BufferedWriter::BufferedWriter(platform::BinaryFile& file, std::size_t capacity)
    : drain_(file_drain(file)), own_(capacity), buffer_(own_.data()), capacity_(capacity) {}

BufferedWriter::BufferedWriter(platform::ReplacementFile& file, std::size_t capacity)
    : drain_(file_drain(file)), own_(capacity), buffer_(own_.data()), capacity_(capacity) {}

BufferedWriter::BufferedWriter(std::span<char> buffer, Drain drain)
    : drain_(std::move(drain)), buffer_(buffer.data()), capacity_(buffer.size()) {}

bool BufferedWriter::put(std::string_view bytes) {
    // written_ counts every byte accepted, including bytes still buffered, so written() can mark
    // where a run ends before any flush.
    written_ += bytes.size();
    if (bytes.size() > capacity_ - used_) {
        if (!flush())
            return false;
        // Bytes at least as large as the whole buffer skip it and go to the drain straight from
        // the caller. They pass through a throwaway pointer, so the drain cannot swap buffer_. For
        // example, with capacity 1 MiB, 900 KiB used and a 200 KiB put, the buffer is flushed and
        // then the bytes are copied in.
        if (bytes.size() >= capacity_) {
            char* unchanged = buffer_;
            return drain_(bytes, unchanged);
        }
    }
    std::memcpy(buffer_ + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    return true;
}

bool BufferedWriter::flush() {
    const std::size_t used = used_;
    // used_ is cleared before draining so failed bytes are not drained again; the drain may
    // replace buffer_ with a fresh buffer of the same size.
    used_ = 0;
    if (used == 0)
        return true;
    return drain_(std::string_view(buffer_, used), buffer_);
}

namespace {

// Writes the length field of a record to `field` (room for kRunLongFieldSize bytes); its size.
std::size_t run_length_field(std::size_t record_length, char* field) {
    // E.g. length 300 gives bytes 0x2C 0x01 and size 2; length 70000 gives 0xFF 0xFF, then eight
    // low-byte-first bytes, and size 10.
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
    // A line end owed by the previous record is written only once another record follows, so an
    // unterminated final record stays unterminated.
    if (owes_line_end_ && !out_.put(line_end_))
        return false;
    owes_line_end_ = record.empty() || record.back() != '\n';
    return out_.put(record);
}

bool SortedPiece::put(std::string_view record) {
    if (!out_.put(record))
        return false;
    const bool has_line_end = !record.empty() && record.back() == '\n';
    // The file's last record is recognized by the address of its bytes, and only it may go out
    // without a line end.
    return has_line_end || record.data() == last_record_ || out_.put(line_end_);
}

} // namespace tarv::recseq
