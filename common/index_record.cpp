#include "common/index_record.hpp"

#include <cstdio>

#include "common/text.hpp"

namespace tarv {

namespace {

// Characters of one record line taken by a read, its line end included.
constexpr std::size_t kReadMax = 254;

std::string_view trimmed(std::string_view text)
{
    return strip_trailing(strip_leading(text, ' '), ' ');
}

void append_left(std::string& out, std::string_view text, std::size_t width)
{
    out.append(text);
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

void append_right(std::string& out, std::string_view text, std::size_t width)
{
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    out.append(text);
}

} // namespace

int IndexRecord::open(const std::string& file, Mode mode, Reporter& reporter)
{
    close();
    const bool opened = mode == Mode::Read ? reader_.open(file) : writer_.open(file);
    if (!opened) {
        reporter.file_error(file, "open");
        return 1;
    }
    read_failed_ = false;
    return 0;
}

int IndexRecord::close()
{
    reader_.close();
    if (writer_.is_open() && !writer_.close())
        return -1;
    return 0;
}

bool IndexRecord::read_next()
{
    platform::TextLine line;
    // One character of the limit is kept for the line end.
    const platform::ReadStatus status = reader_.read_line(line, kReadMax - 1);
    if (status != platform::ReadStatus::Line) {
        read_failed_ = status == platform::ReadStatus::Error;
        return false;
    }
    record_text.assign(line.text);
    if (line.has_end)
        record_text.push_back('\n');
    cut();
    return true;
}

void IndexRecord::rewind()
{
    seek(0);
}

bool IndexRecord::seek(std::uint64_t position)
{
    read_failed_ = false;
    return reader_.seek(position);
}

std::string IndexRecord::format() const
{
    std::string out;
    out.reserve(kIndexRecordLength + 8);
    append_left(out, strip_trailing(std::string_view(name), ' '), 6);
    append_left(out, strip_trailing(std::string_view(extension), ' '), 3);
    append_left(out, strip_trailing(std::string_view(uploader), ' '), 12);
    append_right(out, trimmed(library), 2);
    append_left(out, strip_trailing(std::string_view(type), ' '), 3);
    append_right(out, strip_trailing(std::string_view(size), ' '), 9);
    append_right(out, strip_trailing(std::string_view(count), ' '), 6);
    append_left(out, strip_trailing(std::string_view(date), ' '), 8);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%011lld", static_cast<long long>(offset));
    out.append(digits);
    return out;
}

int IndexRecord::format_and_write()
{
    record_text = format();
    if (record_text.size() != kIndexRecordLength)
        return kRecordWrongLength;
    if (!writer_.is_open() || !writer_.write(record_text) || !writer_.write("\n"))
        return -1;
    return static_cast<int>(record_text.size() + 1);
}

void IndexRecord::set_from_text(std::string_view text)
{
    record_text.assign(text);
    cut();
}

int IndexRecord::compare_columns(std::string_view other, std::size_t length,
                                 std::size_t start) const
{
    // Byte by byte as unsigned characters; the end of a text reads as a terminator.
    for (std::size_t i = start; i < start + length; ++i) {
        const int a = i < record_text.size() ? static_cast<unsigned char>(record_text[i]) : 0;
        const int b = i < other.size() ? static_cast<unsigned char>(other[i]) : 0;
        if (a != b)
            return a - b;
        if (a == 0)
            return 0;
    }
    return 0;
}

void IndexRecord::cut()
{
    // The line end belongs to no field: a short, damaged line must not carry it into one.
    std::string_view text = record_text;
    text = strip_trailing(text, '\n');
    text = strip_trailing(text, '\r');
    text = strip_trailing(text, '\n');
    cut_pieces(text, {{6, &name},
                      {3, &extension},
                      {12, &uploader},
                      {2, &library},
                      {3, &type},
                      {9, &size},
                      {6, &count},
                      {8, &date},
                      {11, &offset_text}});
    strip_trailing(name, ' ');
    strip_trailing(uploader, ' ');
    strip_trailing(extension, ' ');
    strip_trailing(type, ' ');
    strip_leading(size, ' ');
    strip_leading(count, ' ');
    strip_leading(library, ' ');
    strip_trailing(library, ' ');
    right_justify(library, 2, ' ');
    offset = decimal_value64(offset_text);
}

} // namespace tarv
