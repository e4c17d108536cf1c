// Catalog lines longer than a piece of 99 characters: a later piece never begins (or ends) an
// entry, whatever it holds, in the index build, the reject copy, the entry readers and the
// search; and CR CR LF line ends read as one line end throughout.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "common/entry_scanner.hpp"
#include "support/catalog_names.hpp"
#include "support/recording_reporter.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/entry_lines.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace tarv::workbench {
namespace {

const std::string kFirstLine = "[71234,567]    Lib: 7";

// A line whose first piece is `head` padded to 99 characters with dots, and whose second piece
// is `tail`.
std::string cut_at_99(const std::string& head, const std::string& tail) {
    return head + std::string(kCatalogLineMax - head.size(), '.') + tail;
}

// An entry with long description lines: an entry's first line from the 100th character on, a
// word that the cut into pieces splits, a blank as a first piece's last character.
std::string long_entry(const std::string& id, const std::string& eol) {
    const std::vector<std::string> lines = {
        "[" + id + "]    Lib: 7",
        "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93",
        "",
        "   Title: first",
        cut_at_99("   quoted:", kFirstLine + " here"), // page rows 4 and 5
        "   the m" + std::string(kCatalogLineMax - 8, 'o') + "dem and",
        cut_at_99("   ", "words follow").replace(kCatalogLineMax - 4, 4, "two "),
        "   last line of one",
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + eol;
    return text;
}

std::string second_entry(const std::string& eol) {
    return kFirstLine + eol + "TWO.ZIP/Bin     Bytes:    200, Count:    2, 08-Feb-93" + eol + eol +
           "   Title: second" + eol;
}

class LongLines : public ::testing::Test {
protected:
    LongLines() {
        names = test::catalog_names(dir.path());
        EXPECT_TRUE(test::load_standard_template(table));
    }

    IndexBuildOutcome build(const std::string& catalog) {
        test::write_file(dir / "LIB.CAT", catalog);
        std::filesystem::remove(dir / "TARVEN.REJ");
        const IndexBuildOutcome outcome = build_index({names, table, index, reporter});
        index.close();
        return outcome;
    }

    std::string reject_file_unstamped() const {
        static const std::regex stamp(R"(\*\*\* \d\d/\d\d/\d\d \d\d:\d\d:\d\d - [^\r]*\r\n)");
        return std::regex_replace(test::read_file(dir / "TARVEN.REJ"), stamp, "***\n");
    }

    test::TempDir dir;
    FileNames names;
    TemplateTable table;
    IndexFile index;
    IndexRecord record;
    test::RecordingReporter reporter;
};

const char* const kLineEnds[] = {"\r\n", "\r\r\n", "\n", "\r"};

TEST_F(LongLines, NoFalseEntryAndNothingRejected) {
    for (const std::string eol : kLineEnds) {
        SCOPED_TRACE(testing::PrintToString(eol));
        const std::string first = long_entry("71234,567", eol);
        const IndexBuildOutcome outcome = build(first + second_entry(eol));
        EXPECT_EQ(outcome.result, BuildResult::Done);
        EXPECT_EQ(outcome.entries, 2);
        EXPECT_EQ(outcome.rejected, 0);
        EXPECT_TRUE(reporter.notices.empty());
        const std::string records = test::read_file(dir / "TARVIX.$");
        ASSERT_EQ(records.size(), 124u);
        EXPECT_EQ(decimal_value64(records.substr(62 + 49, 11)),
                  static_cast<std::int64_t>(first.size()));
    }
}

// The reject copy of an entry with such lines holds all of it, and the scan goes on with the
// next real entry.
TEST_F(LongLines, ARejectedEntryIsCopiedWhole) {
    for (const std::string eol : kLineEnds) {
        SCOPED_TRACE(testing::PrintToString(eol));
        const std::string bad = long_entry("71234567", eol); // no comma in the ID
        const IndexBuildOutcome outcome = build(bad + second_entry(eol));
        EXPECT_EQ(outcome.entries, 1);
        EXPECT_EQ(outcome.rejected, 1);
        EXPECT_EQ(reject_file_unstamped(), "***\n" + bad);
    }
}

// The entry readers go from an entry's offset to the next entry's first line, through the
// pieces that look like one.
TEST_F(LongLines, EntryReadersTakeTheWholeEntry) {
    for (const std::string eol : kLineEnds) {
        SCOPED_TRACE(testing::PrintToString(eol));
        const std::string first = long_entry("71234,567", eol);
        ASSERT_EQ(build(first + second_entry(eol)).entries, 2);
        platform::TextReader catalog;
        ASSERT_TRUE(catalog.open(names.catalog.full_name));

        EntryLines lines(catalog, table);
        ASSERT_TRUE(lines.start(0));
        std::string bytes;
        platform::TextLine line;
        while (lines.next(line) == EntryLine::Line)
            bytes += line.raw;
        EXPECT_EQ(bytes, first);

        ASSERT_EQ(index.open(names.index.full_name, IndexFile::Mode::Read, reporter),
                  IndexOpen::Opened);
        ASSERT_EQ(read_next_record(index, record, names.index.full_name, reporter),
                  RecordRead::Read);
        EntryPage page;
        const Selection none;
        ASSERT_EQ(
            fetch_page({catalog, names.catalog.full_name, table, 30}, record, none, page, reporter),
            PageFetch::Qualifies);
        ASSERT_EQ(page.lines.size(), 11u);
        EXPECT_EQ(page.lines[4].size(), kCatalogLineMax); // the page keeps rows of 99
        EXPECT_EQ(page.lines[5], kFirstLine + " here");
        EXPECT_EQ(page.lines.back(), "   last line of one");
        index.close();
    }
}

// The search joins the pieces of a line as they stand: a word the cut splits is found, a blank
// at a cut is kept, and only a real line break reads as a blank.
TEST_F(LongLines, SearchFindsWordsAcrossTheCut) {
    const std::string eol = "\r\n";
    ASSERT_EQ(build(long_entry("71234,567", eol) + second_entry(eol)).entries, 2);
    platform::TextReader catalog;
    ASSERT_TRUE(catalog.open(names.catalog.full_name));
    ASSERT_EQ(index.open(names.index.full_name, IndexFile::Mode::Read, reporter),
              IndexOpen::Opened);
    ASSERT_EQ(read_next_record(index, record, names.index.full_name, reporter), RecordRead::Read);
    struct Case {
        const char* search;
        bool found;
    };
    const Case cases[] = {
        {"OOOODEM AND", true}, // "mo...o" + "dem", cut between them
        {"....[71234,567]    LIB: 7 HERE", true},
        {".... [71234", false},     // no blank between the pieces of one line
        {"TWO WORDS FOLLOW", true}, // a blank as the first piece's last character
        {"HERE THE MOO", true},     // a real line break reads as a blank
        {"DEM AND ...", true},
        {"FOLLOW LAST LINE OF ONE", true},
        {"SECOND", false}, // the next entry
    };
    EntryPage page;
    Selection selection;
    selection.on = true;
    selection.mode = SelectionMode::Matching;
    for (const Case& c : cases) {
        selection.search = c.search;
        EXPECT_EQ(fetch_page({catalog, names.catalog.full_name, table, 30}, record, selection, page,
                             reporter),
                  c.found ? PageFetch::Qualifies : PageFetch::DoesNotQualify)
            << c.search << " in " << page.search_text;
    }
}

} // namespace
} // namespace tarv::workbench
