/*
 * Builds an entry's two standard-layout header lines from its index record. sorted_layout orders
 * the template's field locations, and converted_lines writes each field into 80-column blank lines
 * through a FieldWriter, shifted by its Placement to make room for its label, before trailing
 * blanks are stripped. converted_header joins the lines and an empty one, and scans_back parses
 * the lines again with the standard template and compares the reformatted record with the record's
 * own text.
 */
#include "workbench/catalog/converted_header.hpp"

#include <algorithm>
#include <cstring>

#include "common/entry_fields.hpp"
#include "common/entry_recognition.hpp"
#include "common/text.hpp"

namespace tarv::workbench {

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Writes one field over a line of blanks: at most `length` characters from a 1-based column,
// blanks past the field's text; characters outside the line are left out. The text comes in
// pieces, each put straight into the line.
class FieldWriter {
public:
    // Columns become 0-based and may be negative after a shift: column 2 with a start shift of -4
    // gives at_ -3, and a length of 7 then gives end_ 4.
    FieldWriter(std::string& line, int column, int length)
        : line_(line), at_(column - 1L), end_(column - 1L + std::max(length, 0)) {}
    FieldWriter(const FieldWriter&) = delete;
    FieldWriter& operator=(const FieldWriter&) = delete;
    // Whatever part of the field its text did not reach is blanked when the writer goes, so the
    // field always spans its full length.
    ~FieldWriter() { blanks(end_ - at_); }

    void put(char c) { put(std::string_view(&c, 1)); }
    void put(std::string_view text) {
        put_range(static_cast<long>(text.size()),
                  [&](std::size_t to, std::size_t from, std::size_t count) {
                      std::memcpy(line_.data() + to, text.data() + from, count);
                  });
    }
    // A count of zero or less writes nothing, because put_range returns when n <= 0.
    void blanks(long count) {
        put_range(count, [&](std::size_t to, std::size_t, std::size_t n) {
            std::memset(line_.data() + to, ' ', n);
        });
    }

private:
    // Moves on by up to `count` characters (never past the field's end); `copy` puts those that
    // fall inside the line there, given the line position, the position among the characters
    // and how many.
    template <class Copy>
    void put_range(long count, Copy copy) {
        // Worked case: at_ -2, count 5, line size 80 gives n 5, from 0 and to 3, so 3 characters
        // are copied, taken from offset 2 of the text.
        const long n = std::min(count, end_ - at_);
        if (n <= 0)
            return;
        const long from = std::max(at_, 0L);
        const long to = std::min(at_ + n, static_cast<long>(line_.size()));
        if (from < to) {
            copy(static_cast<std::size_t>(from), static_cast<std::size_t>(from - at_),
                 static_cast<std::size_t>(to - from));
        }
        // at_ advances by n even when nothing fell inside the line, so later pieces keep their
        // columns.
        at_ += n;
    }

    std::string& line_;
    long at_; // 0-based, in the line or outside it
    long end_;
};

// dd-Mon-yy from yyyymmdd; an unknown month gives no name.
void put_date(FieldWriter& out, std::string_view date) {
    // Characters 4-5 hold the month, 6-7 the day and 2-3 the short year; a string too short for a
    // piece leaves it empty, while both dashes still go out.
    const int month = date.size() >= 6 ? decimal_value(date.substr(4, 2)) : 0;
    out.put(date.size() >= 8 ? date.substr(6, 2) : std::string_view());
    out.put('-');
    out.put(month >= 1 && month <= 12 ? std::string_view(kMonths[month - 1]) : std::string_view());
    out.put('-');
    out.put(date.size() >= 4 ? date.substr(2, 2) : std::string_view());
}

// A number right-justified in `width` columns.
void put_justified(FieldWriter& out, std::string_view number, int width) {
    // A number wider than the width gets no blanks, since the count is negative; only the field's
    // end can cut it.
    out.blanks(std::max(width, 0) - static_cast<long>(number.size()));
    out.put(number);
}

// Where a field starts and how long it is relative to its location.
struct Placement {
    // Each shift matches its label: Lib moves 4 left and grows by 4 for "Lib:", Id by 1 and 2 for
    // the brackets, and Bytes or Count by 6 and 7 for their 6-character label plus the trailing
    // comma.
    int start_shift;  // added to the column
    int extra_length; // added to the width
};

Placement placement_of(Field field) {
    switch (field) {
    case Field::Lib:
        return {-4, 4};
    case Field::Id:
        return {-1, 2};
    case Field::Bytes:
    case Field::Count:
        return {-6, 7};
    case Field::Name:
    case Field::Date:
        break;
    }
    return {0, 0};
}

void put_field(FieldWriter& out, Field field, const IndexRecord& r, int width) {
    switch (field) {
    case Field::Lib:
        out.put("Lib:");
        out.put(r.library);
        return;
    case Field::Id:
        out.put('[');
        out.put(r.uploader);
        out.put(']');
        return;
    case Field::Name:
        out.put(r.name);
        out.put('.');
        out.put(r.extension);
        out.put('/');
        out.put(r.type);
        return;
    case Field::Bytes:
        out.put("Bytes:");
        put_justified(out, r.size, width);
        out.put(',');
        return;
    case Field::Count:
        out.put("Count:");
        put_justified(out, r.count, width);
        out.put(',');
        return;
    case Field::Date:
        put_date(out, r.date);
        return;
    }
}

} // namespace

HeaderLayout sorted_layout(const TemplateTable& standard) {
    HeaderLayout layout;
    // Places start in Field order, index i cast to Field, which is the order the stable sort keeps
    // for equal locations.
    for (std::size_t i = 0; i < kFieldCount; ++i)
        layout.places[i] = {static_cast<Field>(i), standard.fields[i]};
    std::stable_sort(layout.places.begin(), layout.places.end(),
                     [](const HeaderLayout::Place& a, const HeaderLayout::Place& b) {
                         if (a.location.line != b.location.line)
                             return a.location.line < b.location.line;
                         return a.location.column < b.location.column;
                     });
    return layout;
}

void converted_lines(const HeaderLayout& layout, const IndexRecord& record,
                     std::array<std::string, 2>& lines) {
    // Each line is reset to 80 blanks, so lines reused from entry to entry carry nothing over.
    for (std::string& line : lines)
        line.assign(kConvertedLineWidth, ' ');
    for (const HeaderLayout::Place& place : layout.places) {
        const FieldLocation& at = place.location;
        if (at.line != 1 && at.line != 2)
            continue;
        const Placement p = placement_of(place.field);
        // The writer lives only in this loop body, so it blanks the rest of the field before the
        // next field is written.
        FieldWriter out(lines[static_cast<std::size_t>(at.line - 1)], at.column + p.start_shift,
                        at.width + p.extra_length);
        // The unshifted width is passed on, because numbers are justified within the template's
        // own width, inside the label and the comma.
        put_field(out, place.field, record, at.width);
    }
    for (std::string& line : lines)
        strip_trailing(line, ' ');
}

std::array<std::string, 2> converted_lines(const HeaderLayout& layout, const IndexRecord& record) {
    std::array<std::string, 2> lines;
    converted_lines(layout, record, lines);
    return lines;
}

std::string converted_header(const HeaderLayout& layout, const IndexRecord& record,
                             std::string_view line_end) {
    std::string out;
    for (const std::string& line : converted_lines(layout, record)) {
        out += line;
        out += line_end;
    }
    // The extra line end makes the empty third line.
    out += line_end;
    return out;
}

bool scans_back(const Conversion& conversion, const IndexRecord& record,
                const std::array<std::string, 2>& lines) {
    if (!is_entry_first_line(conversion.standard, lines[0]))
        return false;
    const EntryFields fields = process_entry(conversion.standard, lines[0], lines[1]);
    if (fields.bad)
        return false;
    std::string text;
    // The parsed fields are formatted with the record's own offset, so any difference from the
    // record text comes from the fields alone.
    format_record(text,
                  {fields.name, fields.extension, fields.uploader, fields.library, fields.type,
                   fields.size, fields.count, fields.date.text(), record.offset});
    // Only the first kIndexRecordLength characters of the record text are compared.
    return text == std::string_view(record.record_text).substr(0, kIndexRecordLength);
}

} // namespace tarv::workbench
