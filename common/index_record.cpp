#include "common/index_record.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/text.hpp"

namespace tarv {

namespace {

// One column of a record: its text, its width and on which side it is padded with blanks.
struct Column {
    std::string_view text;
    std::size_t width;
    bool right;
};

// The offset column: "%011ld".
constexpr std::size_t kOffsetWidth = 11;
constexpr std::int64_t kOffsetLimit = 100'000'000'000; // the first offset with more digits

// Puts a column's text into its place in a line of blanks, on its side of the column; returns
// the position behind the column.
char* put_column(char* at, const Column& column) {
    const std::size_t pad =
        column.text.size() < column.width ? column.width - column.text.size() : 0;
    // An empty view may have no data at all: nothing to copy then.
    if (!column.text.empty())
        std::memcpy(at + (column.right ? pad : 0), column.text.data(), column.text.size());
    return at + pad + column.text.size();
}

// The offset field: eleven digits as the index is written, read without the general parser's
// blank, sign and range handling (every record of a search passes here); anything else is left
// to that parser.
std::int64_t offset_value(std::string_view text) {
    if (text.size() != kOffsetWidth)
        return decimal_value64(text);
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return decimal_value64(text);
        value = value * 10 + (c - '0');
    }
    return value;
}

// A field's text put in place of the last record's: where the lengths agree (a date, an offset,
// a library, and most names and extensions) the bytes are copied over those there.
void put_field(std::string& field, std::string_view text) {
    if (field.size() == text.size() && !text.empty())
        std::memcpy(field.data(), text.data(), text.size());
    else
        field.assign(text);
}

// "00" to "99", for two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Puts the value as `width` decimal digits with leading zeros; it must have no more. Two
// digits at a time from the end: every record of an index build passes here.
void put_digits(char* at, std::uint32_t value, std::size_t width) {
    std::size_t i = width;
    for (; i >= 2; i -= 2, value /= 100)
        std::memcpy(at + i - 2, kDigitPairs.data() + 2 * (value % 100), 2);
    if (i == 1)
        at[0] = static_cast<char>('0' + value % 10);
}

// An offset below kOffsetLimit as its 11 digits: in two halves, whose digits the processor
// can work out side by side.
void put_offset(char* at, std::uint64_t offset) {
    constexpr std::uint64_t kLowHalf = 1'000'000;
    put_digits(at, static_cast<std::uint32_t>(offset / kLowHalf), kOffsetWidth - 6);
    put_digits(at + kOffsetWidth - 6, static_cast<std::uint32_t>(offset % kLowHalf), 6);
}

using RecordColumns = std::array<Column, 8>;

RecordColumns record_columns(const RecordFields& fields) {
    return {{
        {strip_trailing(fields.name, ' '), 6, false},
        {strip_trailing(fields.extension, ' '), 3, false},
        {strip_trailing(fields.uploader, ' '), 12, false},
        {trimmed(fields.library), 2, true},
        {strip_trailing(fields.type, ' '), 3, false},
        {strip_trailing(fields.size, ' '), 9, true},
        {strip_trailing(fields.count, ' '), 6, true},
        {strip_trailing(fields.date, ' '), 8, false},
    }};
}

// Columns put by moves of fixed length (no call for each text): each column writes
// kRecordTextReadAhead bytes or so from its start, which may reach past it; the next column
// writes over what reached into it. Bytes up to kRecordSlack behind the record may be written.
static_assert(kRecordSlack >= kRecordTextReadAhead + kOffsetWidth + 2);

// A column whose text (at most kRecordTextReadAhead characters, which may be read past its end)
// is not the last: blanks and the text in place; the bytes behind it are the next column's.
char* put_column_ahead(char* at, const Column& column) {
    const std::size_t size = column.text.size();
    const std::size_t pad = column.width - size;
    std::memset(at, ' ', kRecordTextReadAhead);
    if (size != 0)
        std::memcpy(at + (column.right ? pad : 0), column.text.data(), kRecordTextReadAhead);
    if (!column.right)
        std::memset(at + size, ' ', kRecordTextReadAhead);
    return at + column.width;
}

// The record from `to` on: every column but the date's by fixed moves, the date's characters
// one by one (its text may not be read past), then the offset and the line end. (No column is
// wider than kRecordTextReadAhead.)
void put_columns_ahead(char* to, const RecordColumns& columns, std::uint64_t offset) {
    for (std::size_t i = 0; i + 1 < columns.size(); ++i)
        to = put_column_ahead(to, columns[i]);
    const Column& date = columns.back();
    std::memset(to, ' ', kRecordTextReadAhead);
    for (std::size_t i = 0; i < date.text.size(); ++i)
        to[i] = date.text[i];
    to += date.width;
    put_offset(to, offset);
    to[kOffsetWidth] = '\r';
    to[kOffsetWidth + 1] = '\n';
}

// Whether every field fits its column and the offset its digits.
bool fits(const RecordColumns& columns, std::int64_t offset) {
    for (const Column& column : columns) {
        if (column.text.size() > column.width)
            return false;
    }
    return offset >= 0 && offset < kOffsetLimit;
}

} // namespace

bool put_record_ahead(char* to, const RecordFields& fields) {
    const RecordColumns columns = record_columns(fields);
    if (!fits(columns, fields.offset))
        return false;
    put_columns_ahead(to, columns, static_cast<std::uint64_t>(fields.offset));
    return true;
}

std::string IndexRecord::format() const {
    std::string out;
    format_into(out);
    return out;
}

void format_record(std::string& out, const RecordFields& fields) {
    // Written straight into the output's own buffer: blanks first, then each text in place.
    const RecordColumns columns = record_columns(fields);
    std::size_t length = 0;
    for (const Column& column : columns)
        length += std::max(column.text.size(), column.width);
    // An offset of the usual size is put in place too; any other is appended as printf has it.
    const bool plain_offset = fields.offset >= 0 && fields.offset < kOffsetLimit;
    out.resize(length + (plain_offset ? kOffsetWidth : 0));
    char* at = out.data();
    std::memset(at, ' ', length);
    for (const Column& column : columns)
        at = put_column(at, column);
    if (plain_offset)
        put_offset(at, static_cast<std::uint64_t>(fields.offset));
    else
        append_decimal(out, fields.offset, kOffsetWidth);
}

bool formats_as_read(const IndexRecord& record) {
    std::string_view text = record.record_text;
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    if (text.size() != kIndexRecordLength)
        return false;
    // The left-aligned columns come back whatever they hold; the library, the size and the count
    // come back right-aligned, the offset with its eleven digits.
    const auto right_aligned = [text](std::size_t start, std::size_t width) {
        const std::string_view column = text.substr(start, width);
        return column.back() != ' ' || strip_leading(column, ' ').empty();
    };
    const std::string_view offset = text.substr(kIndexRecordLength - kOffsetWidth);
    return right_aligned(21, 2) && right_aligned(26, 9) && right_aligned(35, 6) &&
           std::all_of(offset.begin(), offset.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void IndexRecord::format_into(std::string& out) const {
    format_record(out, {name, extension, uploader, library, type, size, count, date, offset});
}

void IndexRecord::set_from_text(std::string_view text) {
    record_text.assign(text);
    cut();
}

void IndexRecord::set_from_line(std::string_view text, bool has_end) {
    record_text.assign(text);
    if (has_end)
        record_text.push_back('\n');
    cut();
}

int IndexRecord::compare_columns(std::string_view other, std::size_t length,
                                 std::size_t start) const {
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

void IndexRecord::cut() {
    // The line end belongs to no field: a short, damaged line must not carry it into one.
    std::string_view text = record_text;
    text = strip_trailing(text, '\n');
    text = strip_trailing(text, '\r');
    text = strip_trailing(text, '\n');
    // Each field is trimmed as a view and copied once: this runs for every record a search
    // walks. A short line gives short fields, and empty ones beyond its end.
    std::size_t at = 0;
    const auto next = [&](std::size_t width) {
        const std::string_view field = text.substr(std::min(at, text.size()), width);
        at += width;
        return field;
    };
    put_field(name, strip_trailing(next(6), ' '));
    put_field(extension, strip_trailing(next(3), ' '));
    put_field(uploader, strip_trailing(next(12), ' '));
    // The library right-aligned in its two columns (it has no more).
    const std::string_view library_text = trimmed(next(2));
    char library_columns[2] = {' ', ' '};
    if (!library_text.empty())
        std::memcpy(library_columns + 2 - library_text.size(), library_text.data(),
                    library_text.size());
    put_field(library, {library_columns, 2});
    put_field(type, strip_trailing(next(3), ' '));
    put_field(size, strip_leading(next(9), ' '));
    put_field(count, strip_leading(next(6), ' '));
    put_field(date, next(8));
    put_field(offset_text, next(11));
    offset = offset_value(offset_text);
}

} // namespace tarv
