/*
 * Tests EntryScanner, which turns catalog lines into entries. A line carrying the first marker of
 * a TemplateTable starts an entry, and the next line is taken as its second header line even if it
 * carries the marker. The entry is reported complete by the feed of the line after that, which
 * itself never starts an entry, or by finish(). A completed entry is read back through line1(),
 * line2() and entry_offset(), the offset given with its first line. The tests feed lines with
 * made-up offsets, then read a generated file line by line and with read_scanned_line passing
 * lines over, and expect the same entries from both.
 */
#include "common/entry_scanner.hpp"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/text.hpp"
#include "support/temp_dir.hpp"

namespace tarv {
namespace {

// One entry as the scanner shows it when it is reported; it is compared whole so that a sequence
// of entries is checked with one EXPECT_EQ.
struct Completed {
    std::string line1;
    std::string line2;
    std::uint64_t offset;
    bool operator==(const Completed&) const = default;
};

// Lets gtest print a Completed in failure messages, as {line1|line2|offset}.
std::ostream& operator<<(std::ostream& out, const Completed& c) {
    return out << '{' << c.line1 << '|' << c.line2 << '|' << c.offset << '}';
}

// Feeds the lines with made-up offsets (10 per line), then finishes; the entries completed.
std::vector<Completed> scan(EntryScanner& scanner, const std::vector<std::string>& lines) {
    std::vector<Completed> done;
    std::uint64_t position = 0;
    // Copies both header lines at the moment the entry is reported, before the next feed moves the
    // scanner on.
    auto take = [&] {
        done.push_back(
            {std::string(scanner.line1()), std::string(scanner.line2()), scanner.entry_offset()});
    };
    for (const std::string& line : lines) {
        // feed returns true on the line that completes an entry, and the position is counted after
        // it: with x, [A, a2, '' the feed of '' at 30 reports [A at offset 10.
        if (scanner.feed(line, position))
            take();
        position += 10;
    }
    // An entry still held when the lines run out, with one or both header lines, is reported by
    // finish().
    if (scanner.finish())
        take();
    return done;
}

class EntryScannerTest : public ::testing::Test {
protected:
    // Each test starts with one marker, '[' at column 1, so ' [' does not start an entry; a test
    // may replace it before building its scanner.
    EntryScannerTest() { table.markers[0] = {"[", 1}; }

    TemplateTable table;
};

TEST_F(EntryScannerTest, EntryIsCompletedByTheLineAfterItsSecondLine) {
    EntryScanner scanner(table);
    EXPECT_FALSE(scanner.feed("heading", 0));
    EXPECT_FALSE(scanner.feed("[1,1] Lib: 1", 10));
    EXPECT_FALSE(scanner.feed("A.ZIP/Bin", 20));
    // A description line completes the entry even though it is not a header line.
    EXPECT_TRUE(scanner.feed("description", 30));
    EXPECT_EQ(scanner.line1(), "[1,1] Lib: 1");
    EXPECT_EQ(scanner.line2(), "A.ZIP/Bin");
    EXPECT_EQ(scanner.entry_offset(), 10u);
    // Once reported, the entry is no longer held: later lines without the marker complete nothing,
    // and finish has nothing to give.
    EXPECT_FALSE(scanner.feed("more description", 40));
    EXPECT_FALSE(scanner.finish());
}

TEST_F(EntryScannerTest, Sequences) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<Completed> expected;
    };
    const std::vector<Case> cases = {
        {"two entries with descriptions",
         {"x", "[A", "a2", "", "desc", "[B", "b2", "desc"},
         {{"[A", "a2", 10}, {"[B", "b2", 50}}},
        {"the line after the second header line never starts an entry",
         {"[A", "a2", "[B", "b2", "c"},
         {{"[A", "a2", 0}}},
        {"a header line 2 that looks like a first line is still line 2",
         {"[A", "[B", "x", "[C", "c2", "y"},
         {{"[A", "[B", 0}, {"[C", "c2", 30}}},
        {"finish with the first line held", {"desc", "[A"}, {{"[A", "", 10}}},
        {"finish with the second line held", {"[A", "a2"}, {{"[A", "a2", 0}}},
        {"entry after an entry finished at the end",
         {"[A", "a2", "d", "[B"},
         {{"[A", "a2", 0}, {"[B", "", 30}}},
        {"no entry", {"a", " [", ""}, {}},
    };
    for (const Case& c : cases) {
        EntryScanner scanner(table);
        EXPECT_EQ(scan(scanner, c.lines), c.expected) << c.what;
    }
}

TEST_F(EntryScannerTest, HeaderLinesAreKeptTo80Characters) {
    std::string long1(99, '1');
    long1.front() = '[';
    const std::string long2(99, '2');
    EntryScanner scanner(table);
    const std::vector<Completed> done = scan(scanner, {long1, long2, "x"});
    ASSERT_EQ(done.size(), 1u);
    // Both 99-character header lines are cut to kHeaderLineMax, which the test's name puts at 80.
    EXPECT_EQ(done[0].line1, long1.substr(0, kHeaderLineMax));
    EXPECT_EQ(done[0].line2, long2.substr(0, kHeaderLineMax));
}

TEST_F(EntryScannerTest, RecognisesOnTheWholeLine) {
    table.markers[0] = {"Lib:", kAnywhere};
    // The marker stands at column 86, past the kept characters, and the line still starts an
    // entry, so the whole line is searched before it is cut.
    const std::string line1 = std::string(85, ' ') + "Lib: 1";
    EntryScanner scanner(table);
    const std::vector<Completed> done = scan(scanner, {line1, "two"});
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].line1.size(), kHeaderLineMax);
}

// The entries of a catalog file, read line by line, or with the lines that cannot start an
// entry passed over in the reader.
std::vector<Completed> scan_file(const std::string& path, const TemplateTable& table,
                                 bool pass_over) {
    platform::TextReader reader;
    EXPECT_TRUE(reader.open(path));
    EntryScanner scanner(table);
    std::vector<Completed> done;
    auto take = [&] {
        done.push_back(
            {std::string(scanner.line1()), std::string(scanner.line2()), scanner.entry_offset()});
    };
    platform::TextLine line;
    for (;;) {
        // read_scanned_line may skip lines that cannot start an entry, but line.start keeps each
        // line's real file offset, so entry offsets must match the line-by-line read.
        const platform::ReadStatus status = pass_over ? read_scanned_line(reader, scanner, line)
                                                      : reader.read_line(line, kCatalogLineMax);
        if (status != platform::ReadStatus::Line)
            break;
        if (scanner.feed(clean_line(line.text), line.start))
            take();
    }
    if (scanner.finish())
        take();
    return done;
}

TEST_F(EntryScannerTest, PassingOverLinesFindsTheSameEntries) {
    // Marks at the start of lines, at the start of the second piece of a long line (column 100)
    // and elsewhere; blank lines, every line end, entries that run into the next one.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> percent(0, 99);
    static const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string data;
    // About 1 MiB of lines from a fixed seed, so the data are the same on every run.
    while (data.size() < (1u << 20)) {
        const int kind = percent(random);
        std::string text;
        // About 15% of lines are headers, which is why more than 1000 entries are expected below.
        if (kind < 15)
            text = "[7123" + std::to_string(kind) + ",1]   Lib: " + std::to_string(kind);
        else if (kind < 20)
            text = std::string(99, 'd') + "[piece";
        else if (kind < 25)
            text = "  [indented";
        else if (kind < 30)
            text = "";
        else
            text = std::string(static_cast<std::size_t>(kind), 'x') + "[x";
        // Line ends are picked at random among CR LF, LF and a lone CR.
        data += text + ends[percent(random) % 3];
    }
    test::TempDir dir;
    test::write_file(dir / "C.CAT", data);
    const std::vector<Completed> line_by_line = scan_file(dir / "C.CAT", table, false);
    EXPECT_GT(line_by_line.size(), 1000u);
    EXPECT_EQ(scan_file(dir / "C.CAT", table, true), line_by_line);

    // At column 13 only one-digit kinds match: '[71230,1]' is 9 characters plus 3 blanks, while
    // '[712310,1]' puts Lib: at column 14.
    table.markers[0] = {"Lib:", 13}; // a mark further into the line
    EXPECT_EQ(scan_file(dir / "C.CAT", table, true), scan_file(dir / "C.CAT", table, false));
}

TEST_F(EntryScannerTest, ResetDropsAnEntryInProgress) {
    EntryScanner scanner(table);
    EXPECT_FALSE(scanner.feed("[A", 0));
    // reset throws the held first line away, so finish has no entry to report.
    scanner.reset();
    EXPECT_FALSE(scanner.finish());
}

} // namespace
} // namespace tarv
