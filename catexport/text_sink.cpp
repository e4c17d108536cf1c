#include "catexport/text_sink.hpp"

#include <array>

#include "catexport/record_formats.hpp"
#include "common/file_error.hpp"
#include "platform/binary_file.hpp"
#include "platform/file_ops.hpp"

namespace tarv::catexport {

namespace {

constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
// A text this long (a chunk's records) goes to the output as it is, not through the buffer: the
// copy would cost the thread that writes, which all the others wait on.
constexpr std::size_t kDirectBytes = std::size_t{64} << 10;

} // namespace

bool TextSink::open_file(const std::string& destination, bool append) {
    name_ = destination;
    if (file_.open(destination) != platform::ReplaceError::None)
        return fail(file_error_message(name_, FileVerb::Open));
    if (append && platform::file_exists(destination))
        return copy_present_contents(destination);
    return true;
}

void TextSink::open_stream(std::FILE* stream, std::string name) {
    stream_ = stream;
    name_ = std::move(name);
}

bool TextSink::copy_present_contents(const std::string& destination) {
    platform::BinaryFile present;
    if (!present.open_read(destination))
        return fail(file_error_message(name_, FileVerb::Open));
    std::array<char, 1 << 16> block{};
    char last = '\n';
    for (;;) {
        const std::ptrdiff_t got = present.read(block.data(), block.size());
        if (got < 0)
            return fail(file_error_message(name_, FileVerb::Read));
        if (got == 0)
            break;
        header_due_ = false;
        last = block[static_cast<std::size_t>(got) - 1];
        if (!file_.write_raw(std::string_view(block.data(), static_cast<std::size_t>(got))))
            return fail(file_error_message(name_, FileVerb::Write));
    }
    // A file whose last line has no line end (saved by another program) gets one, so that the
    // first new record starts a line of its own instead of running on into the last old one.
    if (last == '\n' || last == '\r')
        return true;
    const std::string_view line_end = format_ == TextFormat::Csv ? "\r\n" : "\n";
    return file_.write_raw(line_end) || fail(file_error_message(name_, FileVerb::Write));
}

void TextSink::format(const ExportRecord& record, std::string& out) const {
    if (format_ == TextFormat::Csv)
        append_csv_row(out, record);
    else
        append_json_line(out, record, mode_);
}

bool TextSink::add(const ExportRecord& record) {
    if (header_due_ && format_ == TextFormat::Csv)
        append_csv_header(buffer_);
    header_due_ = false;
    format(record, buffer_);
    return buffer_.size() < kFlushBytes || flush();
}

bool TextSink::add_formatted(std::string_view text) {
    if (header_due_ && format_ == TextFormat::Csv)
        append_csv_header(buffer_);
    header_due_ = false;
    if (text.size() < kDirectBytes && buffer_.size() + text.size() < kFlushBytes) {
        buffer_.append(text);
        return true;
    }
    if (!buffer_.empty() && !flush())
        return false;
    const bool written = stream_ ? std::fwrite(text.data(), 1, text.size(), stream_) == text.size()
                                 : file_.write_raw(text);
    return written || fail(file_error_message(name_, FileVerb::Write));
}

bool TextSink::flush() {
    bool written = true;
    if (stream_)
        written = std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) == buffer_.size();
    else
        written = file_.write_raw(buffer_);
    buffer_.clear();
    return written || fail(file_error_message(name_, FileVerb::Write));
}

bool TextSink::commit() {
    // A CSV without records still has its header row.
    if (format_ == TextFormat::Csv && header_due_)
        append_csv_header(buffer_);
    header_due_ = false;
    if (!flush())
        return false;
    if (stream_) {
        if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0)
            return fail(file_error_message(name_, FileVerb::Write));
        return true;
    }
    if (file_.commit() != platform::ReplaceError::None)
        return fail(file_error_message(name_, FileVerb::Write));
    return true;
}

} // namespace tarv::catexport
