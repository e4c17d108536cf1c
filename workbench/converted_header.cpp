/*
 * Rebuilds an entry's two header lines from an index record, writing each field where the standard
 * template places it, and checks that the result reads back to the same record. sorted_layout
 * orders the template's fields once by line and then column. converted_lines lays each field, with
 * its label and padding, over two blank lines of fixed width and then trims them. converted_header
 * joins the lines with line ends and adds a closing blank line. scans_back parses the lines with
 * the entry recognizer and compares the record formatted from them with the stored record text.
 */
#include "workbench/converted_header.hpp"

#include <algorithm>

#include "common/entry_fields.hpp"
#include "common/entry_recognition.hpp"
#include "common/text.hpp"

namespace tarv::workbench {

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// dd-Mon-yy from yyyymmdd; an unknown month gives no name.
std::string date_text(std::string_view yyyymmdd) {
    // Example: "19930307" gives day "07", year "93" and month 3 from decimal_value of "03", so the
    // result is "07-Mar-93". A shorter string leaves the missing parts empty: "1993" gives "--93".
    const std::string date(yyyymmdd);
    const std::string day = date.size() >= 8 ? date.substr(6, 2) : "";
    const std::string year = date.size() >= 4 ? date.substr(2, 2) : "";
    const int month = date.size() >= 6 ? decimal_value(date.substr(4, 2)) : 0;
    const std::string name = month >= 1 && month <= 12 ? kMonths[month - 1] : "";
    return day + "-" + name + "-" + year;
}

std::string padded(std::string text, int width) {
    // A negative width is clamped to 0 so that the cast to size_t cannot wrap into a huge pad
    // length.
    pad_right(text, static_cast<std::size_t>(std::max(width, 0)), ' ');
    return text;
}

std::string justified(std::string text, int width) {
    right_justify(text, static_cast<std::size_t>(std::max(width, 0)), ' ');
    return text;
}

// How one field is written: its text, and where it starts and how long it is relative to the
// field's location.
struct Placement {
    std::string text;
    int start_shift;  // added to the column
    int extra_length; // added to the width
};

// Labelled fields start left of the template column by the label's length and grow by it. With
// width 8, Bytes is "Bytes:", the size right-justified in 8, then ","; that is 15 characters
// written from 6 columns left, covering 8 + 7 positions.
Placement placement(Field field, const IndexRecord& r, int width) {
    switch (field) {
    case Field::Lib:
        return {"Lib:" + r.library, -4, 4};
    case Field::Id:
        return {padded("[" + r.uploader + "]", width + 2), -1, 2};
    case Field::Name:
        return {padded(r.name + "." + r.extension + "/" + r.type, width), 0, 0};
    case Field::Bytes:
        return {"Bytes:" + justified(r.size, width) + ",", -6, 7};
    case Field::Count:
        return {"Count:" + justified(r.count, width) + ",", -6, 7};
    case Field::Date:
        return {padded(date_text(r.date), width), 0, 0};
    }
    // A Field value outside the cases yields empty text with no shift, so the field's span is only
    // blanked.
    return {};
}

// Writes exactly `length` characters of the text (blanks past its end) from 1-based `column`.
void write_over(std::string& line, int column, int length, std::string_view text) {
    // Positions off either end of the line are skipped, so a label shifted past column 1, or a
    // field running past the line width, is clipped and the line never grows. Text longer than
    // `length` is cut.
    for (int i = 0; i < length; ++i) {
        const int at = column - 1 + i;
        if (at < 0 || at >= static_cast<int>(line.size()))
            continue;
        line[static_cast<std::size_t>(at)] =
            i < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(i)] : ' ';
    }
}

} // namespace

HeaderLayout sorted_layout(const TemplateTable& standard) {
    HeaderLayout layout;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        layout.places[i] = {static_cast<Field>(i), standard.fields[i]};
    // stable_sort keeps Field order among places at the same line and column, so the later field
    // in that order overwrites the earlier one in converted_lines.
    std::stable_sort(layout.places.begin(), layout.places.end(),
                     [](const HeaderLayout::Place& a, const HeaderLayout::Place& b) {
                         if (a.location.line != b.location.line)
                             return a.location.line < b.location.line;
                         return a.location.column < b.location.column;
                     });
    return layout;
}

std::array<std::string, 2> converted_lines(const HeaderLayout& layout, const IndexRecord& record) {
    std::array<std::string, 2> lines = {std::string(kConvertedLineWidth, ' '),
                                        std::string(kConvertedLineWidth, ' ')};
    for (const HeaderLayout::Place& place : layout.places) {
        const FieldLocation& at = place.location;
        // Fields the template puts on any line other than 1 or 2 are left out of the converted
        // header.
        if (at.line != 1 && at.line != 2)
            continue;
        const Placement p = placement(place.field, record, at.width);
        write_over(lines[static_cast<std::size_t>(at.line - 1)], at.column + p.start_shift,
                   at.width + p.extra_length, p.text);
    }
    // Trimming removes the blank padding of the last field on each line.
    for (std::string& line : lines)
        strip_trailing(line, ' ');
    return lines;
}

std::string converted_header(const HeaderLayout& layout, const IndexRecord& record,
                             std::string_view line_end) {
    std::string out;
    for (const std::string& line : converted_lines(layout, record)) {
        out += line;
        out += line_end;
    }
    // The extra line end after the second line leaves a blank line that closes the header.
    out += line_end;
    return out;
}

// Returns true only when the first line is recognised as an entry start, both lines parse without
// the bad flag, and the record formatted from the parsed fields, carrying the record's own offset,
// equals the first kIndexRecordLength characters of record_text.
bool scans_back(const Conversion& conversion, const IndexRecord& record,
                const std::array<std::string, 2>& lines) {
    if (!is_entry_first_line(conversion.standard, lines[0]))
        return false;
    const EntryFields fields = process_entry(conversion.standard, lines[0], lines[1]);
    if (fields.bad)
        return false;
    std::string text;
    format_record(text,
                  {fields.name, fields.extension, fields.uploader, fields.library, fields.type,
                   fields.size, fields.count, fields.date.text(), record.offset});
    return text == std::string_view(record.record_text).substr(0, kIndexRecordLength);
}

} // namespace tarv::workbench
