#include "common/entry_scanner.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarv {
namespace {

struct Completed {
    std::string line1;
    std::string line2;
    std::uint64_t offset;
    bool operator==(const Completed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Completed& c) {
    return out << '{' << c.line1 << '|' << c.line2 << '|' << c.offset << '}';
}

// Feeds the lines with made-up offsets (10 per line), then finishes; the entries completed.
std::vector<Completed> scan(EntryScanner& scanner, const std::vector<std::string>& lines) {
    std::vector<Completed> done;
    std::uint64_t position = 0;
    auto take = [&] {
        done.push_back(
            {std::string(scanner.line1()), std::string(scanner.line2()), scanner.entry_offset()});
    };
    for (const std::string& line : lines) {
        if (scanner.feed(line, position))
            take();
        position += 10;
    }
    if (scanner.finish())
        take();
    return done;
}

class EntryScannerTest : public ::testing::Test {
protected:
    EntryScannerTest() { table.markers[0] = {"[", 1}; }

    TemplateTable table;
};

TEST_F(EntryScannerTest, EntryIsCompletedByTheLineAfterItsSecondLine) {
    EntryScanner scanner(table);
    EXPECT_FALSE(scanner.feed("heading", 0));
    EXPECT_FALSE(scanner.feed("[1,1] Lib: 1", 10));
    EXPECT_FALSE(scanner.feed("A.ZIP/Bin", 20));
    EXPECT_TRUE(scanner.feed("description", 30));
    EXPECT_EQ(scanner.line1(), "[1,1] Lib: 1");
    EXPECT_EQ(scanner.line2(), "A.ZIP/Bin");
    EXPECT_EQ(scanner.entry_offset(), 10u);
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
    EXPECT_EQ(done[0].line1, long1.substr(0, kHeaderLineMax));
    EXPECT_EQ(done[0].line2, long2.substr(0, kHeaderLineMax));
}

TEST_F(EntryScannerTest, RecognisesOnTheWholeLine) {
    table.markers[0] = {"Lib:", kAnywhere};
    const std::string line1 = std::string(85, ' ') + "Lib: 1";
    EntryScanner scanner(table);
    const std::vector<Completed> done = scan(scanner, {line1, "two"});
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].line1.size(), kHeaderLineMax);
}

TEST_F(EntryScannerTest, ResetDropsAnEntryInProgress) {
    EntryScanner scanner(table);
    EXPECT_FALSE(scanner.feed("[A", 0));
    scanner.reset();
    EXPECT_FALSE(scanner.finish());
}

} // namespace
} // namespace tarv
