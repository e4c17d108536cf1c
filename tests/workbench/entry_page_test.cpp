/*
 * Tests fetching an entry's page from a three-entry catalog through its index. The fixture writes
 * the catalog, builds the index, closes it, reopens it for reading and opens the catalog; each
 * test then reads a record by number and fetches its page. The tests cover where a page ends,
 * which text a search looks at, how date limits compare and what record numbers give, including on
 * a damaged index.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/catalog_names.hpp"
#include "support/recording_reporter.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace tarv::workbench {
namespace {

const std::string kCatalog =
    "[71234,567]    Lib: 7\r\n"
    "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93\r\n"
    "\r\n"
    "   Title: first file of the library\r\n"
    "   A small tool for\r\n"
    "      archive handling.\r\n"
    "[71234,567]    Lib: 7\r\n"
    "TWO.ZIP/Bin     Bytes:    200, Count:    2, 08-Feb-93\r\n"
    "\r\n"
    "   Title: second file\r\n"
    "   line 5\r\n   line 6\r\n   line 7\r\n   line 8\r\n"
    "[71234,567]    Lib: 7\r\n"
    "THREE.ZIP/Bin   Bytes:    300, Count:    3, 09-Feb-93\r\n"
    "\r\n"
    "   Title: third file";

class EntryPageTest : public ::testing::Test {
protected:
    // The index must be closed after building and reopened in Read mode before any record is read
    // from it.
    EntryPageTest() {
        test::write_file(dir / "LIB.CAT", kCatalog);
        names = test::catalog_names(dir.path());
        EXPECT_TRUE(test::load_standard_template(table));
        EXPECT_EQ(build_index({names, table, index, reporter}).entries, 3);
        index.close();
        EXPECT_EQ(index.open(names.index.full_name, IndexFile::Mode::Read, reporter),
                  IndexOpen::Opened);
        EXPECT_TRUE(catalog.open(names.catalog.full_name));
    }
    // Fetches entry n with a page of `rows` lines.
    PageFetch fetch(long n, std::size_t rows = 22) {
        // A CatalogSource is built afresh on each call. Set `selection` before calling; `page`
        // holds the result afterwards.
        EXPECT_EQ(read_record_number(index, record, n, names.index.full_name, reporter),
                  RecordRead::Read);
        return fetch_page({catalog, names.catalog.full_name, table, rows}, record, selection, page,
                          reporter);
    }

    test::TempDir dir;
    FileNames names;
    TemplateTable table;
    IndexFile index;
    IndexRecord record;
    platform::TextReader catalog;
    test::RecordingReporter reporter;
    Selection selection;
    EntryPage page;
};

// Entry 1 fits within 22 rows and stops before entry 2's header. Entry 2 with 5 rows ends at row
// 5. Entry 3 ends at its last line, which has no line end.
TEST_F(EntryPageTest, PageEndsBeforeTheNextEntryAndAtThePageSize) {
    EXPECT_EQ(fetch(1), PageFetch::Qualifies);
    EXPECT_EQ(page.lines,
              (std::vector<std::string>{"[71234,567]    Lib: 7",
                                        "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93", "",
                                        "   Title: first file of the library",
                                        "   A small tool for", "      archive handling."}));
    EXPECT_EQ(fetch(2, 5), PageFetch::Qualifies);
    EXPECT_EQ(page.lines.size(), 5u);
    EXPECT_EQ(page.lines.back(), "   line 5");
    EXPECT_EQ(fetch(3), PageFetch::Qualifies);
    EXPECT_EQ(page.lines.back(), "   Title: third file");
}

// "FOR ARCHIVE" spans "   A small tool for" and "      archive handling.", which the search text
// joins trimmed with one blank, upper-cased. An empty search qualifies any entry.
TEST_F(EntryPageTest, SearchIsCaseBlindAndSpansLineBreaks) {
    selection.on = true;
    struct Case {
        const char* search;
        SelectionMode mode;
        long entry;
        PageFetch expected;
    };
    const Case cases[] = {
        {"FOR ARCHIVE", SelectionMode::Matching, 1, PageFetch::Qualifies},
        {"FOR ARCHIVE", SelectionMode::Matching, 2, PageFetch::DoesNotQualify},
        {"FOR ARCHIVE", SelectionMode::NonMatching, 1, PageFetch::DoesNotQualify},
        {"FOR ARCHIVE", SelectionMode::NonMatching, 2, PageFetch::Qualifies},
        {"", SelectionMode::Matching, 3, PageFetch::Qualifies},
        {"LINE 8", SelectionMode::Matching, 2, PageFetch::Qualifies},
        {"THIRD", SelectionMode::Matching, 2,
         PageFetch::DoesNotQualify}, // the next entry is not searched
    };
    for (const Case& c : cases) {
        selection.search = c.search;
        selection.mode = c.mode;
        EXPECT_EQ(fetch(c.entry), c.expected) << c.search << " in entry " << c.entry;
    }
    selection.search = "LINE 8";
    EXPECT_EQ(fetch(2, 6), PageFetch::DoesNotQualify); // beyond the page: not searched
}

// The limit equals entry 2's date, 08-Feb-93. Newer takes only entry 3 (09-Feb) and older only
// entry 1 (07-Feb), so entry 2 qualifies for neither.
TEST_F(EntryPageTest, NewerAndOlderNeverTakeTheLimitItself) {
    selection.on = true;
    selection.date_limit = 19930208;
    struct Case {
        bool newer;
        long entry;
        PageFetch expected;
    };
    const Case cases[] = {
        {true, 1, PageFetch::DoesNotQualify},  {true, 2, PageFetch::DoesNotQualify},
        {true, 3, PageFetch::Qualifies},       {false, 1, PageFetch::Qualifies},
        {false, 2, PageFetch::DoesNotQualify}, {false, 3, PageFetch::DoesNotQualify}};
    for (const Case& c : cases) {
        selection.newer = c.newer;
        selection.older = !c.newer;
        EXPECT_EQ(fetch(c.entry), c.expected) << (c.newer ? "newer" : "older") << c.entry;
    }
}

// The text reads as month, day, two-digit year. Years 70 to 99 fall in the 1900s and 00 to 69 in
// the 2000s, so "010169" gives 20690101. A blank year counts as 2000, and empty text gives
// 20000000.
TEST(DateLimit, TwoDigitYearsAreWindowed) {
    EXPECT_EQ(date_limit_from_text("0115  "), 20000115);
    EXPECT_EQ(date_limit_from_text("123199"), 19991231);
    EXPECT_EQ(date_limit_from_text("010170"), 19700101);
    EXPECT_EQ(date_limit_from_text("010169"), 20690101);
    EXPECT_EQ(date_limit_from_text(""), 20000000);
}

// Numbers start at 1: 0 is BadNumber and 4, one past the last, is End. Numbers may be read in any
// order, and read_next_record continues after the last one read: after 2 it gives THREE, then End.
TEST_F(EntryPageTest, RecordNumbers) {
    EXPECT_EQ(read_record_number(index, record, 0, names.index.full_name, reporter),
              RecordRead::BadNumber);
    EXPECT_EQ(read_record_number(index, record, 4, names.index.full_name, reporter),
              RecordRead::End);
    for (long n : {3L, 1L, 2L}) {
        ASSERT_EQ(read_record_number(index, record, n, names.index.full_name, reporter),
                  RecordRead::Read);
        EXPECT_EQ(record.name, n == 1 ? "ONE" : n == 2 ? "TWO" : "THREE");
    }
    EXPECT_EQ(read_next_record(index, record, names.index.full_name, reporter), RecordRead::Read);
    EXPECT_EQ(record.name, "THREE");
    EXPECT_EQ(read_next_record(index, record, names.index.full_name, reporter), RecordRead::End);
}

// Removing one byte inside the first record shifts everything after it, yet record 3 still reads
// THREE and 4 is End.
TEST_F(EntryPageTest, DamagedIndexIsCountedFromTheStart) {
    index.close();
    std::string records = test::read_file(dir / "TARVIX.$");
    records.erase(10, 1); // the first record is one byte short
    test::write_file(dir / "TARVIX.$", records);
    ASSERT_EQ(index.open(names.index.full_name, IndexFile::Mode::Read, reporter),
              IndexOpen::Opened);
    ASSERT_EQ(read_record_number(index, record, 3, names.index.full_name, reporter),
              RecordRead::Read);
    EXPECT_EQ(record.name, "THREE");
    EXPECT_EQ(read_record_number(index, record, 4, names.index.full_name, reporter),
              RecordRead::End);
}

} // namespace
} // namespace tarv::workbench
