#include "common/entry_recognition.hpp"

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text_stream.hpp"

namespace tarv {
namespace {

struct Marker {
    const char* text;
    int position;
};

struct RecognitionCase {
    Marker first;
    Marker second;
    const char* line;
    bool expected;
};

TEST(EntryRecognition, OneOrTwoMarkers) {
    const Marker none{"", 0};
    const std::vector<RecognitionCase> cases = {
        // One marker at a column.
        {{"[", 1}, none, "[71234,567]    Lib: 1", true},
        {{"[", 1}, none, " [71234,567]", false},
        {{"XYZ", 5}, none, "    XYZ and more", true},
        {{"XYZ", 5}, none, "   XYZ", false},
        {{"XYZ", 5}, none, "    XY", false},
        {{"XYZ", 80}, none, "short", false},
        // One marker anywhere; case and blanks count.
        {{"Lib:", kAnywhere}, none, "[1,2]   Lib: 12", true},
        {{"Lib:", kAnywhere}, none, "[1,2]   LIB: 12", false},
        {{"Lib: ", kAnywhere}, none, "[1,2]   Lib:12", false},
        {{"Lib: ", kAnywhere}, none, "[1,2]   Lib: 12", true},
        // A first slot not in use recognises nothing, whatever the second says.
        {none, {"[", kAnywhere}, "[71234,567]", false},
        {none, none, "", false},
        // Two markers: both must match.
        {{"[", 1}, {"Lib:", kAnywhere}, "[71234,567]    Lib: 1", true},
        {{"[", 1}, {"Lib:", kAnywhere}, "[71234,567]", false},
        {{"Lib:", kAnywhere}, {"[", kAnywhere}, "x Lib: 1 [", true},
        // The second marker's number only puts the slot in use: it is compared at column 1.
        {{"Lib:", kAnywhere}, {"[", 20}, "[71234,567]    Lib: 1", true},
        {{"Lib:", kAnywhere}, {"[", 20}, "               Lib: [", false},
        {{"Lib:", kAnywhere}, {"[", 1}, " [71234,567]    Lib: 1", false},
    };
    for (const RecognitionCase& c : cases) {
        TemplateTable table;
        table.markers[0] = {c.first.text, c.first.position};
        table.markers[1] = {c.second.text, c.second.position};
        EXPECT_EQ(is_entry_first_line(table, c.line), c.expected)
            << '"' << c.first.text << "\"," << c.first.position << " \"" << c.second.text << "\","
            << c.second.position << " on \"" << c.line << '"';
    }
}

// A line that may be read ahead of (as the text reader cuts it) is recognised as the same line
// given exactly: random lines around a header line's length and past a block, markers of one to
// twenty characters that may stand anywhere, and bytes behind each line that hold the marker.
TEST(EntryRecognition, ALineReadAheadOfIsJudgedAsTheSameLineExactly) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> letter(0, 4);
    const auto text = [&](std::size_t size) {
        std::string t(size, ' ');
        for (char& c : t)
            c = "Lib: "[letter(random)];
        return t;
    };
    std::uniform_int_distribution<std::size_t> line_size(0, 130);
    std::uniform_int_distribution<std::size_t> marker_size(1, 20);
    for (int round = 0; round < 20000; ++round) {
        TemplateTable table;
        table.markers[0] = {text(marker_size(random) % 6 + 1), kAnywhere};
        const std::string line = text(line_size(random));
        // The bytes behind the line: the marker and more, as far as a reader lets a line be read.
        std::string held = line + table.markers[0].text;
        held += text(std::max<std::size_t>(platform::kLineReadAhead, held.size()) - held.size());
        const std::string_view view = std::string_view(held).substr(0, line.size());
        ASSERT_EQ(is_entry_first_line(table, view, LineBytes::ReadAhead),
                  is_entry_first_line(table, line))
            << '"' << table.markers[0].text << "\" in \"" << line << '"';
        table.markers[0] = {"[", 1};
        table.markers[1] = {text(marker_size(random)), kAnywhere};
        held = "[" + line + table.markers[1].text;
        held += text(std::max<std::size_t>(platform::kLineReadAhead, held.size()) - held.size());
        ASSERT_EQ(is_entry_first_line(table, std::string_view(held).substr(0, line.size() + 1),
                                      LineBytes::ReadAhead),
                  is_entry_first_line(table, "[" + line))
            << '"' << table.markers[1].text << "\" in \"[" << line << '"';
    }
}

struct CellCase {
    FieldLocation where;
    std::string expected;
};

TEST(EntryCutCell, TakesTheColumnsThatExist) {
    const std::string line1 = "[71234,567]    Lib: 1";
    const std::string line2 = "TOOLS.ZIP/Bin   Bytes:  34567,";
    const std::vector<CellCase> cases = {
        {{1, 2, 10}, "71234,567]"},
        {{1, 20, 2}, " 1"},
        {{1, 20, 5}, " 1"}, // ends with the line
        {{1, 21, 3}, "1"},  // last column of the line
        {{1, 22, 3}, ""},   // just past the line's end
        {{2, 1, 14}, "TOOLS.ZIP/Bin "},
        {{2, 300, 4}, ""},
        {{2, 1, INT_MAX}, line2},
        {{2, INT_MAX, INT_MAX}, ""},
        {{3, 1, 5}, ""},
        {{0, 1, 5}, ""},
        {{-1, 1, 5}, ""},
        {{1, 0, 5}, ""},
        {{1, -4, 5}, ""},
        {{1, 1, 0}, ""},
        {{1, 1, -2}, ""},
    };
    for (const CellCase& c : cases) {
        EXPECT_EQ(cut_cell(c.where, line1, line2), c.expected)
            << c.where.line << ',' << c.where.column << ',' << c.where.width;
    }
}

} // namespace
} // namespace tarv
