/*
 * Tests read_template, which reads a template text into a TemplateTable. Lines starting with a
 * blank are comments, and '-' lines give up to two entry markers as text and column.
 * KEY=line,column,width lines place the fields ID, LIB, NAME, BYTES, COUNT and DATE. The reader
 * leaves the stream closed in every case tested and returns Complete, Malformed or ReadError. A
 * bad template gives a notice and one give-up through the reporter, and a failed read gives a file
 * error.
 */
#include "common/template_reader.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/recording_reporter.hpp"
#include "support/temp_dir.hpp"

namespace tarv {
namespace {

// A complete set of field lines; tests put marker lines before it or extra field lines after it.
constexpr const char* kFields =
    "ID=1,2,12\n"
    "LIB=1,20,2\n"
    "NAME=2,1,14\n"
    "BYTES=2,23,7\n"
    "COUNT=2,38,5\n"
    "DATE=2,45,20\n";

class TemplateReaderTest : public ::testing::Test {
protected:
    // Writes the template text to a file and reads it into `table`.
    TemplateRead read(const std::string& text) {
        // The fixture's table and reporter are kept between reads, so a test can read twice and
        // see what the second read leaves of the first.
        const std::string name = test::write_file(dir / "T.TPL", text);
        platform::TextReader stream;
        EXPECT_TRUE(stream.open(name));
        const TemplateRead result = read_template(stream, "T.TPL", table, reporter);
        EXPECT_FALSE(stream.is_open());
        return result;
    }

    test::TempDir dir;
    TemplateTable table;
    test::RecordingReporter reporter;
};

TEST_F(TemplateReaderTest, ReadsMarkersAndFields) {
    // The comment line is skipped, and a position of S stores kAnywhere instead of a column.
    ASSERT_EQ(read(" a comment line\n-[,1\n-Lib:,S\n" + std::string(kFields)),
              TemplateRead::Complete);
    EXPECT_EQ(table.markers[0].text, "[");
    EXPECT_EQ(table.markers[0].position, 1);
    EXPECT_EQ(table.markers[1].text, "Lib:");
    EXPECT_EQ(table.markers[1].position, kAnywhere);
    const FieldLocation& date = table.field(Field::Date);
    EXPECT_EQ(date.line, 2);
    EXPECT_EQ(date.column, 45);
    EXPECT_EQ(date.width, 20);
    EXPECT_EQ(table.field(Field::Id).width, 12);
    EXPECT_TRUE(reporter.notices.empty());
    EXPECT_EQ(reporter.given_up, 0);
}

struct MarkerCase {
    std::string marker_lines;
    std::vector<EntryMarker> expected;
};

TEST_F(TemplateReaderTest, MarkerLines) {
    // The position is read from its leading digits, so '5 and more' gives 5 and 'x' gives 0. S may
    // be lower case, and a marker's text keeps its trailing blank and may be empty. A third marker
    // line is ignored, and a marker not given is empty with position 0.
    const std::vector<MarkerCase> cases = {
        {"-[,S\n", {{"[", kAnywhere}, {"", 0}}},
        {"-[,s\n", {{"[", kAnywhere}, {"", 0}}},
        {"-Lib: ,12\n", {{"Lib: ", 12}, {"", 0}}},
        {"-A,5 and more\n-B,x\n", {{"A", 5}, {"B", 0}}},
        {"-A,1\n-B,S\n-C,7\n", {{"A", 1}, {"B", kAnywhere}}},
        {"-,3\n", {{"", 3}, {"", 0}}},
        {"", {{"", 0}, {"", 0}}},
    };
    for (const MarkerCase& c : cases) {
        ASSERT_EQ(read(c.marker_lines + kFields), TemplateRead::Complete) << c.marker_lines;
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(table.markers[i].text, c.expected[i].text) << c.marker_lines;
            EXPECT_EQ(table.markers[i].position, c.expected[i].position) << c.marker_lines;
        }
    }
}

TEST_F(TemplateReaderTest, OneMarkerTemplateAfterATwoMarkerOneClearsTheSecond) {
    ASSERT_EQ(read("-[,1\n-Lib:,S\n" + std::string(kFields)), TemplateRead::Complete);
    // The second read resets the marker table, so no marker from the first template lingers.
    ASSERT_EQ(read("-Lib:,S\n" + std::string(kFields)), TemplateRead::Complete);
    EXPECT_EQ(table.markers[0].text, "Lib:");
    EXPECT_EQ(table.markers[1].text, "");
    EXPECT_EQ(table.markers[1].position, 0);
}

TEST_F(TemplateReaderTest, FieldLines) {
    ASSERT_EQ(read(std::string(kFields) +
                   "NAME=1,2,3\n"            // a later line replaces the earlier one
                   "BYTES=2,70000,9,extra\n" // large numbers stay; the rest is ignored
                   "COUNT= 2 ,3x,4\n"
                   "id=9,9,9\n"),
              TemplateRead::Complete);
    const FieldLocation& name = table.field(Field::Name);
    EXPECT_EQ(name.line, 1);
    EXPECT_EQ(name.column, 2);
    EXPECT_EQ(name.width, 3);
    EXPECT_EQ(table.field(Field::Bytes).column, 70000);
    EXPECT_EQ(table.field(Field::Bytes).width, 9);
    EXPECT_EQ(table.field(Field::Count).line, 2);
    EXPECT_EQ(table.field(Field::Count).column, 3);
    EXPECT_EQ(table.field(Field::Id).line, 1);
}

TEST_F(TemplateReaderTest, LastLineWithoutLineEndIsRead) {
    std::string text = kFields;
    text.pop_back();
    // A CR LF end is accepted, and a last line with no line end still counts.
    EXPECT_EQ(read("-[,1\r\n" + text), TemplateRead::Complete);
    EXPECT_EQ(table.field(Field::Date).width, 20);
    EXPECT_TRUE(reporter.notices.empty());
}

TEST_F(TemplateReaderTest, LongLinesAreReadInPiecesOf80) {
    // The piece after the first 80 characters of a comment is a line of its own.
    const std::string comment = " " + std::string(79, 'c') + "DATE=2,45,21\n";
    ASSERT_EQ(read(std::string(kFields) + comment), TemplateRead::Complete);
    EXPECT_EQ(table.field(Field::Date).width, 21);
}

struct BadCase {
    std::string text;
    std::string notice;
};

TEST_F(TemplateReaderTest, FaultyTemplatesAreRefused) {
    const std::string missing = "Missing or zero value in template.";
    // A missing key, missing value, zero value, lower-case key or no field lines at all gives
    // 'Missing or zero value in template.' A marker line without a comma gives an ERROR in
    // template notice with the line in brackets, its CR dropped and its trailing blank kept.
    // Either way the reader gives up once and reports no file error.
    const std::vector<BadCase> cases = {
        {" only comments\n other lines\n", missing},
        {"no keys here\n-[,1\n", missing},
        {"", missing},
        {"id=1,2,12\nLIB=1,20,2\nNAME=2,1,14\nBYTES=2,23,7\nCOUNT=2,38,5\nDATE=2,45,20\n", missing},
        {std::string(kFields) + "NAME=2,1\n", missing},
        {std::string(kFields) + "COUNT=0,38,5\n", missing},
        {"ID=1,2,12\nLIB=1,20,2\nNAME=2,1,14\nBYTES=2,23,7\nDATE=2,45,20\n", missing},
        {"-[1\n" + std::string(kFields), "ERROR in template: [-[1]\n"},
        {std::string(kFields) + "-A,1\n-B,2\n-no comma here \r\n",
         "ERROR in template: [-no comma here ]\n"},
    };
    for (const BadCase& c : cases) {
        // The reporter is cleared so that each case's notices are checked alone.
        reporter = {};
        EXPECT_EQ(read(c.text), TemplateRead::Malformed) << c.text;
        EXPECT_EQ(reporter.notices, std::vector<std::string>{c.notice}) << c.text;
        EXPECT_EQ(reporter.given_up, 1) << c.text;
        EXPECT_TRUE(reporter.file_errors.empty());
    }
}

TEST_F(TemplateReaderTest, ReadErrorIsAFileError) {
    // The process's own memory opens, but reading at offset 0 fails.
    platform::TextReader stream;
    if (!stream.open("/proc/self/mem"))
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    // The message uses the name passed in, not the path opened, and a read error is neither a
    // notice nor a give-up.
    EXPECT_EQ(read_template(stream, "C:\\TPL\\T.TPL", table, reporter), TemplateRead::ReadError);
    EXPECT_EQ(reporter.file_errors, std::vector<std::string>{"ERROR reading C:\\TPL\\T.TPL"});
    EXPECT_TRUE(reporter.notices.empty());
    EXPECT_EQ(reporter.given_up, 0);
    EXPECT_FALSE(stream.is_open());
}

} // namespace
} // namespace tarv
