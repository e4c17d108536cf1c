#pragma once
// Where sorted records go: a sorted run in the temporary file, or the finished file.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binary_file.hpp"
#include "platform/replacement_file.hpp"

namespace tarv::recseq {

// Collects small writes into large ones, for the temporary file or the sorted file.
class BufferedWriter {
public:
    explicit BufferedWriter(platform::BinaryFile& file, std::size_t capacity = 1 << 20);
    explicit BufferedWriter(platform::ReplacementFile& file, std::size_t capacity = 1 << 20);
    bool put(std::string_view bytes);
    bool flush();
    // Bytes handed over so far.
    std::uint64_t written() const { return written_; }

private:
    std::function<bool(std::string_view)> write_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0; // bytes handed over
};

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
