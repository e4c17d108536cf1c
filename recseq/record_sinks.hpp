#pragma once
// Where sorted records go: a sorted run in the temporary file, or the finished file.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binary_file.hpp"
#include "platform/replacement_file.hpp"

namespace tarv::recseq {

// Collects small writes into large ones, for the temporary file or the sorted file. The buffer
// is its own, or one it is lent (memory counted in the sort's budget). Full buffers go to a
// drain: the file itself, or another thread (see background_writer.hpp and slice_writer.hpp).
class BufferedWriter {
public:
    // Takes `bytes` away. When they are the contents of `buffer` the drain may keep that buffer
    // (to be written later) and hand back another one of the same size in `buffer`; bytes from
    // elsewhere must be written or copied before it returns. False when the write failed.
    using Drain = std::function<bool(std::string_view bytes, char*& buffer)>;

    explicit BufferedWriter(platform::BinaryFile& file, std::size_t capacity = 1 << 20);
    explicit BufferedWriter(platform::ReplacementFile& file, std::size_t capacity = 1 << 20);
    BufferedWriter(std::span<char> buffer, Drain drain);
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;

    bool put(std::string_view bytes);
    bool flush();
    // Bytes handed over so far.
    std::uint64_t written() const { return written_; }
    // The bytes put but not yet drained, and the buffer that holds them.
    std::string_view unwritten() const { return {buffer_, used_}; }
    char* buffer() const { return buffer_; }

private:
    Drain drain_;
    std::vector<char> own_;
    char* buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0; // bytes handed over
};

// A drain that writes straight to a file.
BufferedWriter::Drain file_drain(platform::BinaryFile& file);
BufferedWriter::Drain file_drain(platform::ReplacementFile& file);

class RecordSink {
public:
    virtual ~RecordSink() = default;
    virtual bool put(std::string_view record) = 0;
};

// A run in the temporary file: each record preceded by its length in two bytes (low byte
// first); a record of kRunLongRecord bytes or more has 0xFFFF there and its length in the eight
// bytes that follow.
inline constexpr std::size_t kRunLongRecord = 0xFFFF;
inline constexpr std::size_t kRunLongFieldSize = 10;

class RunWriter final : public RecordSink {
public:
    explicit RunWriter(BufferedWriter& out) : out_(out) {}
    bool put(std::string_view record) override;

private:
    BufferedWriter& out_;
};

// The finished file. Records go out as they are read, except that the file's last line when it
// has no line end gets one if it does not land last, so no two records run together.
class SortedOutput final : public RecordSink {
public:
    SortedOutput(BufferedWriter& out, std::string line_end)
        : out_(out), line_end_(std::move(line_end)) {}
    bool put(std::string_view record) override;

private:
    BufferedWriter& out_;
    std::string line_end_;
    bool owes_line_end_ = false;
};

// A piece of the finished file written apart from the rest (a slice of the window that one of
// several threads writes): a record without a line end gets one at once unless it is the file's
// last record, which gives the same bytes as SortedOutput.
class SortedPiece final : public RecordSink {
public:
    SortedPiece(BufferedWriter& out, std::string_view line_end, const char* last_record)
        : out_(out), line_end_(line_end), last_record_(last_record) {}
    bool put(std::string_view record) override;

private:
    BufferedWriter& out_;
    std::string_view line_end_;
    const char* last_record_; // where the file's last record lies in memory
};

// The line end that records of a file use, from its first record that has one: CR LF or LF.
class LineEndWatch {
public:
    void see(std::string_view record) {
        if (known_ || record.empty() || record.back() != '\n')
            return;
        known_ = true;
        crlf_ = record.size() >= 2 && record[record.size() - 2] == '\r';
    }
    // CR LF, as text files are written, when no record has a line end.
    std::string line_end() const { return (!known_ || crlf_) ? "\r\n" : "\n"; }

private:
    bool known_ = false;
    bool crlf_ = false;
};

} // namespace tarv::recseq
