#include "workbench/catalog/index_shape.hpp"

#include <cstring>
#include <vector>

#include "common/index_record.hpp"
#include "platform/binary_file.hpp"

namespace tarv::workbench {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;
// A whole record's line: its characters, CR, then the LF that ends it.
constexpr std::size_t kWholeLine = kIndexRecordLength + 2;

// Counts whole record lines in a stream handed over in chunks; a line may run across chunks.
class LineCounter {
public:
    void take(const char* data, std::size_t size) {
        const char* const end = data + size;
        while (data < end) {
            const void* found = std::memchr(data, '\n', static_cast<std::size_t>(end - data));
            if (found == nullptr) {
                note_bytes(data, end);
                return;
            }
            const char* lf = static_cast<const char*>(found);
            note_bytes(data, lf);
            if (line_length_ + 1 == kWholeLine && last_ == '\r' && !inner_line_end_)
                ++whole_;
            line_length_ = 0;
            inner_line_end_ = false;
            last_ = '\n';
            data = lf + 1;
        }
    }
    std::uint64_t whole() const { return whole_; }

private:
    // Bytes of the current line, none of them an LF.
    void note_bytes(const char* from, const char* to) {
        if (from == to)
            return;
        const std::size_t n = static_cast<std::size_t>(to - from);
        // A CR anywhere but in front of the LF breaks the record.
        if (last_ == '\r' && line_length_ > 0)
            inner_line_end_ = true;
        if (n > 1 && std::memchr(from, '\r', n - 1) != nullptr)
            inner_line_end_ = true;
        line_length_ += n;
        last_ = to[-1];
    }

    std::uint64_t whole_ = 0;
    std::size_t line_length_ = 0;
    bool inner_line_end_ = false;
    char last_ = '\n';
};

} // namespace

IndexShape index_shape(const std::string& index_name) {
    IndexShape shape;
    platform::BinaryFile file;
    if (!file.open_read(index_name))
        return shape;
    std::vector<char> buffer(kChunk);
    LineCounter lines;
    for (;;) {
        const std::ptrdiff_t n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            return shape;
        if (n == 0)
            break;
        lines.take(buffer.data(), static_cast<std::size_t>(n));
        shape.bytes += static_cast<std::uint64_t>(n);
    }
    shape.readable = true;
    shape.whole_records = lines.whole();
    return shape;
}

IndexShape whole_index_shape(std::uint64_t records) {
    return {true, records * kWholeLine, records};
}

} // namespace tarv::workbench
