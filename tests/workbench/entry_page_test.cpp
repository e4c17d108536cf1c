#include <gtest/gtest.h>

#include <string>

#include "support/catalog_names.hpp"
#include "support/recording_reporter.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"
#include "workbench/entry_page.hpp"
#include "workbench/index_builder.hpp"
#include "workbench/index_reader.hpp"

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
    EntryPageTest() {
        test::write_file(dir / "LIB.CAT", kCatalog);
        names = test::catalog_names(dir.path());
        EXPECT_TRUE(test::load_standard_template(table));
        EXPECT_EQ(build_index({names, table, index, reporter}).entries, 3);
        index.close();
        EXPECT_EQ(index.open(names.index.full_name, IndexRecord::Mode::Read, reporter), 0);
        EXPECT_TRUE(catalog.open(names.catalog.full_name));
    }
    // Fetches entry n with a page of `rows` lines.
    int fetch(long n, std::size_t rows = 22) {
        EXPECT_EQ(read_record_number(index, n, names.index.full_name, reporter), kRecordRead);
        return fetch_page({catalog, names.catalog.full_name, table, rows}, index, selection, page,
                          reporter);
    }

    test::TempDir dir;
    FileNames names;
    TemplateTable table;
    IndexRecord index;
    platform::TextReader catalog;
    test::RecordingReporter reporter;
    Selection selection;
    EntryPage page;
};

TEST_F(EntryPageTest, PageEndsBeforeTheNextEntryAndAtThePageSize) {
    EXPECT_EQ(fetch(1), kQualifies);
    EXPECT_EQ(page.lines,
              (std::vector<std::string>{"[71234,567]    Lib: 7",
                                        "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93", "",
                                        "   Title: first file of the library",
                                        "   A small tool for", "      archive handling."}));
    EXPECT_EQ(fetch(2, 5), kQualifies);
    EXPECT_EQ(page.lines.size(), 5u);
    EXPECT_EQ(page.lines.back(), "   line 5");
    EXPECT_EQ(fetch(3), kQualifies);
    EXPECT_EQ(page.lines.back(), "   Title: third file");
}

TEST_F(EntryPageTest, SearchIsCaseBlindAndSpansLineBreaks) {
    selection.on = true;
    struct Case {
        const char* search;
        SelectionMode mode;
        long entry;
        int expected;
    };
    const Case cases[] = {
        {"FOR ARCHIVE", SelectionMode::Matching, 1, kQualifies},
        {"FOR ARCHIVE", SelectionMode::Matching, 2, kDoesNotQualify},
        {"FOR ARCHIVE", SelectionMode::NonMatching, 1, kDoesNotQualify},
        {"FOR ARCHIVE", SelectionMode::NonMatching, 2, kQualifies},
        {"", SelectionMode::Matching, 3, kQualifies},
        {"LINE 8", SelectionMode::Matching, 2, kQualifies},
        {"THIRD", SelectionMode::Matching, 2, kDoesNotQualify}, // the next entry is not searched
    };
    for (const Case& c : cases) {
        selection.search = c.search;
        selection.mode = c.mode;
        EXPECT_EQ(fetch(c.entry), c.expected) << c.search << " in entry " << c.entry;
    }
    selection.search = "LINE 8";
    EXPECT_EQ(fetch(2, 6), kDoesNotQualify); // beyond the page: not searched
}

TEST_F(EntryPageTest, NewerAndOlderNeverTakeTheLimitItself) {
    selection.on = true;
    selection.date_limit = 19930208;
    struct Case {
        bool newer;
        long entry;
        int expected;
    };
    const Case cases[] = {{true, 1, kDoesNotQualify},  {true, 2, kDoesNotQualify},
                          {true, 3, kQualifies},       {false, 1, kQualifies},
                          {false, 2, kDoesNotQualify}, {false, 3, kDoesNotQualify}};
    for (const Case& c : cases) {
        selection.newer = c.newer;
        selection.older = !c.newer;
        EXPECT_EQ(fetch(c.entry), c.expected) << (c.newer ? "newer" : "older") << c.entry;
    }
}

TEST(DateLimit, TwoDigitYearsAreWindowed) {
    EXPECT_EQ(date_limit_from_text("0115  "), 20000115);
    EXPECT_EQ(date_limit_from_text("123199"), 19991231);
    EXPECT_EQ(date_limit_from_text("010170"), 19700101);
    EXPECT_EQ(date_limit_from_text("010169"), 20690101);
    EXPECT_EQ(date_limit_from_text(""), 20000000);
}

TEST_F(EntryPageTest, RecordNumbers) {
    EXPECT_EQ(read_record_number(index, 0, names.index.full_name, reporter), kRecordBadNumber);
    EXPECT_EQ(read_record_number(index, 4, names.index.full_name, reporter), kRecordEnd);
    for (long n : {3L, 1L, 2L}) {
        ASSERT_EQ(read_record_number(index, n, names.index.full_name, reporter), kRecordRead);
        EXPECT_EQ(index.name, n == 1 ? "ONE" : n == 2 ? "TWO" : "THREE");
    }
    EXPECT_EQ(read_next_record(index, names.index.full_name, reporter), kRecordRead);
    EXPECT_EQ(index.name, "THREE");
    EXPECT_EQ(read_next_record(index, names.index.full_name, reporter), kRecordEnd);
}

TEST_F(EntryPageTest, DamagedIndexIsCountedFromTheStart) {
    index.close();
    std::string records = test::read_file(dir / "TARVIX.$");
    records.erase(10, 1); // the first record is one byte short
    test::write_file(dir / "TARVIX.$", records);
    ASSERT_EQ(index.open(names.index.full_name, IndexRecord::Mode::Read, reporter), 0);
    ASSERT_EQ(read_record_number(index, 3, names.index.full_name, reporter), kRecordRead);
    EXPECT_EQ(index.name, "THREE");
    EXPECT_EQ(read_record_number(index, 4, names.index.full_name, reporter), kRecordEnd);
}

} // namespace
} // namespace tarv::workbench
