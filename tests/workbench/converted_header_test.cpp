// Convert's header lines, put together in place, against a plain model that builds each field's
// text as a string and writes it over the line character by character: random records (short,
// blank, damaged fields) in random layouts (fields outside the 80 columns, over each other, of
// no width).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "common/text.hpp"
#include "support/standard_template.hpp"
#include "workbench/catalog/converted_header.hpp"

namespace tarv::workbench {
namespace {

// ---- The plain model --------------------------------------------------------------------------

std::string plain_date(const std::string& date) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Fields are read from fixed offsets; a date too short for one leaves that part empty. For
    // example, "19931231" gives day "31", month 12 and year "93", so the result is "31-Dec-93".
    const std::string day = date.size() >= 8 ? date.substr(6, 2) : "";
    const std::string year = date.size() >= 4 ? date.substr(2, 2) : "";
    const int month = date.size() >= 6 ? decimal_value(date.substr(4, 2)) : 0;
    // A month outside 1 to 12 (including the 0 from a short date) leaves the name empty. For
    // example, "199313" gives "--93", since its day is missing too.
    return day + "-" + (month >= 1 && month <= 12 ? months[month - 1] : "") + "-" + year;
}

std::string justified(std::string text, int width) {
    // A negative width is clamped to zero before becoming a size_t, so random widths of -1 or -2
    // add no padding.
    right_justify(text, static_cast<std::size_t>(std::max(width, 0)), ' ');
    return text;
}

// Each field's text is written from its layout column plus shift, across width plus extra
// characters. For example, "Bytes:" (6) starts six columns early, and with the closing comma the
// span grows by 7.
struct PlainField {
    std::string text;
    int shift;
    int extra;
};

PlainField plain_field(Field field, const IndexRecord& r, int width) {
    switch (field) {
    case Field::Lib:
        return {"Lib:" + r.library, -4, 4};
    case Field::Id:
        return {"[" + r.uploader + "]", -1, 2};
    case Field::Name:
        return {r.name + "." + r.extension + "/" + r.type, 0, 0};
    case Field::Bytes:
        return {"Bytes:" + justified(r.size, width) + ",", -6, 7};
    case Field::Count:
        return {"Count:" + justified(r.count, width) + ",", -6, 7};
    case Field::Date:
        return {plain_date(r.date), 0, 0};
    }
    // Reached only for a Field value that no case lists: empty text, with no shift or extra.
    return {};
}

std::array<std::string, 2> plain_lines(const HeaderLayout& layout, const IndexRecord& record) {
    // Both lines start as 80 blanks, so any in-range column can be written by index.
    std::array<std::string, 2> lines = {std::string(80, ' '), std::string(80, ' ')};
    for (const HeaderLayout::Place& place : layout.places) {
        const FieldLocation& at = place.location;
        if (at.line != 1 && at.line != 2)
            continue;
        const PlainField f = plain_field(place.field, record, at.width);
        std::string& line = lines[static_cast<std::size_t>(at.line - 1)];
        // Columns are 1-based, hence the -1. Past its text a field writes blanks, so a later place
        // overwrites an earlier one wherever they overlap. For example, Lib at column 5 with shift
        // -4 starts at index 0.
        for (int i = 0; i < at.width + f.extra; ++i) {
            const int column = at.column + f.shift - 1 + i;
            // Characters that would land before index 0 or past 79 are dropped, clipping fields
            // that run off either edge.
            if (column >= 0 && column < 80)
                line[static_cast<std::size_t>(column)] =
                    i < static_cast<int>(f.text.size()) ? f.text[static_cast<std::size_t>(i)] : ' ';
        }
    }
    for (std::string& line : lines)
        strip_trailing(line, ' ');
    return lines;
}

// ---- Random records and layouts ---------------------------------------------------------------

std::string random_record(std::mt19937& random) {
    static const char* const samples[] = {
        "ABCDEFZIP70000,100   12BIN     1234    56199312310000000001234",
        "A     B  7           1 T          1     119930207",
        "NODOT    [x]         xxBIN  99999999999999920001301   ",
        "",
        "SHORT",
    };
    std::string text = samples[random() % std::size(samples)];
    // Now and then a character changed: a blank, a digit, a letter.
    for (char& c : text) {
        // About one character in ten is replaced.
        if (random() % 10 == 0)
            c = " 0123456789Zz-"[random() % 14];
    }
    // One record in four is cut to a random length, anywhere from empty to whole.
    if (random() % 4 == 0)
        text.resize(random() % (text.size() + 1));
    return text;
}

HeaderLayout random_layout(std::mt19937& random, const TemplateTable& standard) {
    TemplateTable table = standard;
    if (random() % 4 != 0) {
        for (FieldLocation& at : table.fields) {
            at.line = static_cast<int>(random() % 4);
            at.column = static_cast<int>(random() % 100) - 10;
            at.width = static_cast<int>(random() % 30) - 2;
        }
    }
    return sorted_layout(table);
}

TEST(ConvertedHeader, RandomRecordsAndLayoutsAgreeWithThePlainModel) {
    TemplateTable standard;
    ASSERT_TRUE(test::load_standard_template(standard));
    // The fixed seed repeats the same 20000 cases on every run, so a failure can be reproduced.
    std::mt19937 random(11);
    // The kept lines start with unrelated text of other lengths, and they carry each round's
    // result into the next. This shows the overload that fills given lines replaces their whole
    // contents.
    std::array<std::string, 2> kept = {"left from before", std::string(120, 'x')};
    for (int round = 0; round < 20000; ++round) {
        IndexRecord record;
        record.set_from_text(random_record(random));
        const HeaderLayout layout = random_layout(random, standard);
        const std::array<std::string, 2> expected = plain_lines(layout, record);
        ASSERT_EQ(converted_lines(layout, record), expected) << record.record_text;
        // Lines kept from an earlier entry are made anew.
        converted_lines(layout, record, kept);
        ASSERT_EQ(kept, expected) << record.record_text;
    }
}

} // namespace
} // namespace tarv::workbench
