/*
 * Tests for build_index: each test writes catalog text to LIB.CAT in a temporary directory, builds
 * the index through the fixture, then compares TARVIX.$, TARVEN.REJ, the reporter's notices and
 * the progress counts against exact expected text. The fixture's chunk plan, progress list, index
 * file and reporter are shared by every build in a test, so a test sets the plan before each build
 * and clears what it compares. The expectations rely on 62-byte index records (60 characters plus
 * CRLF) whose 11-digit offset column starts at byte 49.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "support/catalog_names.hpp"
#include "support/random_catalog.hpp"
#include "support/recording_reporter.hpp"
#include "support/reject_stamps.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/index_builder.hpp"

namespace tarv::workbench {
namespace {

// Pads with spaces to `width`, on the left when `right` is set and otherwise on the right; a
// longer string comes back unchanged. For example, pad("7", 2, true) gives " 7".
std::string pad(std::string s, std::size_t width, bool right = false) {
    while (s.size() < width)
        s = right ? " " + s : s + " ";
    return s;
}

// An index record's offset column.
std::string offset_column(std::size_t offset) {
    // Zero-fills to 11 digits, so an offset of 12 becomes "00000000012".
    std::string digits = std::to_string(offset);
    return std::string(11 - digits.size(), '0') + digits;
}

// An entry in the standard layout: two header lines, a title, a description, a blank line.
std::string entry(const std::string& id, const std::string& name_cell, const std::string& size,
                  const std::string& date, const std::string& eol = "\r\n") {
    // The header line is the bracketed ID padded to 15 columns followed by "Lib: 7". The second
    // line is the name cell padded to 14, then the size right-aligned in 7 and the count in 5. The
    // blank line, title line and closing blank line follow, all ending with `eol`.
    return pad("[" + id + "]", 15) + "Lib:" + pad("7", 2, true) + eol + pad(name_cell, 14) +
           "  Bytes:" + pad(size, 7, true) + ", Count:" + pad("12", 5, true) + ", " + date + eol +
           eol + "   Title: " + name_cell + eol + eol;
}

class IndexBuilder : public ::testing::Test {
protected:
    // Each build in a test reads the same standard template table and file names under the
    // temporary directory.
    IndexBuilder() {
        names = test::catalog_names(dir.path());
        EXPECT_TRUE(test::load_standard_template(table));
    }
    IndexBuildOutcome build(const std::string& catalog) {
        test::write_file(dir / "LIB.CAT", catalog);
        // The callback records each progress count into `shown`; `plan` sets how the catalog is
        // cut into chunks and threads.
        IndexBuildOutcome outcome = build_index(
            {names, table, index, reporter, [this](long n) { shown.push_back(n); }, plan});
        // The index is closed before the test reads TARVIX.$ back or builds again.
        index.close();
        return outcome;
    }
    std::string index_file() const { return test::read_file(dir / "TARVIX.$"); }
    std::string reject_file() const { return test::read_file(dir / "TARVEN.REJ"); }
    // The reject file with its header lines' time stamps blanked out.
    std::string reject_file_unstamped() const {
        return test::unstamped_rejects(reject_file(), "*** STAMP - ");
    }

    test::TempDir dir;
    FileNames names;
    TemplateTable table;
    IndexFile index;
    test::RecordingReporter reporter;
    std::vector<long> shown;
    ChunkPlan plan;
};

// Both offsets rest on the 12-byte preamble "Captured\r\n\r\n". The first entry starts at 12 and
// the second at 12 plus the first entry's length.
TEST_F(IndexBuilder, WritesOneRecordPerEntryWithItsOffset) {
    const std::string first = entry("71234,567", "TOOLS.ZIP/Bin", "34567", "07-Feb-93(15-Feb-93)");
    const std::string second = entry("70000,100", "README/Txt", "210", "05-Mar-01");
    const IndexBuildOutcome outcome = build("Captured\r\n\r\n" + first + second);
    EXPECT_EQ(outcome.result, BuildResult::Done);
    EXPECT_EQ(outcome.entries, 2);
    EXPECT_EQ(outcome.rejected, 0);
    EXPECT_TRUE(outcome.catalog_time.has_value());
    EXPECT_EQ(index_file(), "TOOLS ZIP71234,567    7Bin    34567    1219930215" +
                                offset_column(12) + "\r\n" +
                                "README   70000,100    7Txt      210    1220010305" +
                                offset_column(12 + first.size()) + "\r\n");
    EXPECT_TRUE(reporter.notices.empty());
    // Progress is reported once at 0 and once at the final count of 2.
    EXPECT_EQ(shown, (std::vector<long>{0, 2}));
}

TEST_F(IndexBuilder, RejectedEntriesGoToTheRejectFileAsTheyStand) {
    const std::vector<std::string> bad = {
        entry("71234,567", "SEVENCH.ZI/Bin", "1", "07-Feb-93"),    // name too long
        entry("71234,567", "SIZE.ZIP/Bin", "1234567", "7-Feb-93"), // one-digit day
        entry("71234567", "NOCOMA.ZIP/Bin", "1", "07-Feb-93"),     // no comma in the ID
        entry("71234,567", "MONTH.ZIP/Bin", "1", "07-feb-93"),     // month in lower case
    };
    const std::string good = entry("71234,567", "GOOD.ZIP/Bin", "1", "07-Feb-93");
    std::string catalog;
    for (const std::string& e : bad)
        catalog += e;
    const IndexBuildOutcome outcome = build(catalog + good);
    EXPECT_EQ(outcome.result, BuildResult::Done);
    EXPECT_EQ(outcome.entries, 1);
    EXPECT_EQ(outcome.rejected, 4);
    // Only the good entry reaches the index, and it comes after all four rejected ones, so its
    // offset column (bytes 49 to 59) holds the combined length of the bad entries.
    EXPECT_EQ(index_file().substr(0, 9), "GOOD  ZIP");
    EXPECT_EQ(index_file().substr(49, 11), offset_column(catalog.size()));
    std::string expected;
    for (const std::string& e : bad)
        expected += "*** STAMP - " + names.catalog.full_name + "\r\n" + e;
    EXPECT_EQ(reject_file_unstamped(), expected);
    ASSERT_EQ(reporter.notices.size(), 1u);
    EXPECT_EQ(reporter.notices[0],
              "WARNING 4 entries rejected. Copied to " + names.reject.full_name);
}

TEST_F(IndexBuilder, TenDigitSizeIsRejectedAndNotCounted) {
    // The size cell is seven wide; a ten-digit size only fits a template with a wider cell.
    table.field(Field::Bytes).width = 10;
    // The cell is widened to 10 so that the ten-digit size fits the template, yet the entry is
    // still rejected and counted neither as indexed nor as an index record.
    const std::string wide = pad("[71234,567]", 15) + "Lib: 7\r\n" + pad("BIG.ZIP/Bin", 14) +
                             "  Bytes:1234567890, Count:    1, 07-Feb-93\r\n\r\n";
    const IndexBuildOutcome outcome = build(wide);
    EXPECT_EQ(outcome.entries, 0);
    EXPECT_EQ(outcome.rejected, 1);
    EXPECT_EQ(index_file(), "");
}

TEST_F(IndexBuilder, OffsetsAreExactForEveryLineEndStyle) {
    for (const std::string eol : {"\n", "\r", "\r\n"}) {
        const std::string first = entry("71234,567", "ONE.ZIP/Bin", "1", "07-Feb-93", eol);
        const std::string second = entry("71234,567", "TWO.ZIP/Bin", "2", "07-Feb-93", eol);
        // The leading "x" plus one line end shifts the first entry to 1 + eol.size(), giving 2, 2
        // or 3. The second entry sits first.size() further on, and a single-character eol catches
        // any miscount of a CR/LF pair.
        const IndexBuildOutcome outcome = build("x" + eol + first + second);
        EXPECT_EQ(outcome.entries, 2);
        const std::string records = index_file();
        ASSERT_EQ(records.size(), 124u);
        // The second record's offset column starts at 62 + 49, one record length later.
        EXPECT_EQ(decimal_value(records.substr(49, 11)), static_cast<int>(1 + eol.size()));
        EXPECT_EQ(decimal_value(records.substr(62 + 49, 11)),
                  static_cast<int>(1 + eol.size() + first.size()));
    }
}

TEST_F(IndexBuilder, LastEntryEndingAfterItsHeaderLinesIsIndexed) {
    // The final entry stops right after its second header line, with no blank or title line, and
    // in one case with no line end either.
    const std::string last = pad("[71234,567]", 15) + "Lib: 7\r\n" + pad("LAST.ZIP/Bin", 14) +
                             "  Bytes:      5, Count:    1, 07-Feb-93";
    for (const std::string& tail : {last, last + "\r\n"}) {
        const IndexBuildOutcome outcome =
            build(entry("71234,567", "ONE.ZIP/Bin", "1", "07-Feb-93") + tail);
        EXPECT_EQ(outcome.entries, 2);
        EXPECT_EQ(index_file().substr(62, 9), "LAST  ZIP");
    }
}

TEST_F(IndexBuilder, RejectedLastLineWithoutLineEndStillEndsItsLine) {
    const std::string bad = pad("[71234567]", 15) + "Lib: 7\r\n" + pad("BAD.ZIP/Bin", 14) +
                            "  Bytes:      5, Count:    1, 07-Feb-93";
    // Building twice shows that reject copies are appended across builds. A last line without a
    // line end gets "\r\n" in the copy, so the second header starts on its own line.
    build(bad);
    build(bad);
    EXPECT_EQ(reject_file_unstamped(), "*** STAMP - " + names.catalog.full_name + "\r\n" + bad +
                                           "\r\n" + "*** STAMP - " + names.catalog.full_name +
                                           "\r\n" + bad + "\r\n");
}

TEST_F(IndexBuilder, TemplateMismatchFindsNothing) {
    const IndexBuildOutcome outcome = build("just text\r\nand more text\r\n");
    EXPECT_EQ(outcome.result, BuildResult::Done);
    EXPECT_EQ(outcome.entries, 0);
    EXPECT_EQ(index_file(), "");
}

TEST_F(IndexBuilder, StatusLineEveryFiftyEntries) {
    std::string catalog;
    for (int i = 0; i < 120; ++i)
        catalog += entry("71234,567", "A.ZIP/Bin", "1", "07-Feb-93");
    EXPECT_EQ(build(catalog).entries, 120);
    // Progress is reported at 0, at every 50th entry and at the final total of 120.
    EXPECT_EQ(shown, (std::vector<long>{0, 50, 100, 120}));
}

// The index, the reject file and the counts shown do not depend on how the catalog is cut into
// chunks and threads.
TEST_F(IndexBuilder, IsTheSameForEveryChunkPlan) {
    struct Built {
        IndexBuildOutcome outcome;
        std::string index;
        std::string rejects;
        std::vector<long> shown;
    };
    std::mt19937 random(43);
    std::uniform_int_distribution<std::uint64_t> chunk(8, 600);
    long rejected = 0;
    for (int round = 0; round < 25; ++round) {
        const std::string catalog = test::random_catalog(random, 12000);
        // The reject file is removed before each run because builds append to it, and `shown` is
        // cleared because the callback only appends.
        const auto run = [&](const ChunkPlan& chunks) {
            plan = chunks;
            shown.clear();
            std::filesystem::remove(dir / "TARVEN.REJ");
            const IndexBuildOutcome outcome = build(catalog);
            return Built{outcome, index_file(), reject_file_unstamped(), shown};
        };
        // The plan {0, 1} is the reference run that reads the catalog without chunking; it is
        // compared with random chunk sizes of 8 to 600 bytes on 1 and 4 threads.
        const Built whole = run({0, 1});
        ASSERT_EQ(whole.outcome.result, BuildResult::Done);
        rejected += whole.outcome.rejected;
        for (const unsigned threads : {1U, 4U}) {
            const ChunkPlan chunks{chunk(random), threads};
            const Built chunked = run(chunks);
            SCOPED_TRACE("round " + std::to_string(round) + ", chunks of " +
                         std::to_string(chunks.chunk_bytes) + " on " + std::to_string(threads));
            EXPECT_EQ(chunked.outcome.result, BuildResult::Done);
            EXPECT_EQ(chunked.outcome.entries, whole.outcome.entries);
            EXPECT_EQ(chunked.outcome.rejected, whole.outcome.rejected);
            EXPECT_EQ(chunked.index, whole.index);
            EXPECT_EQ(chunked.rejects, whole.rejects);
            EXPECT_EQ(chunked.shown, whole.shown);
        }
    }
    // Without any rejects across the 25 rounds, the comparison of reject files would prove
    // nothing.
    EXPECT_GT(rejected, 0) << "the catalogs have entries to reject";
}

// An entry's span too long to be held with its chunk's results is read from the catalog when
// it is written, whole.
TEST_F(IndexBuilder, ARejectedEntryOfMegabytesIsCopiedWhole) {
    std::string bad = entry("71234567", "NOCOMA.ZIP/Bin", "1", "07-Feb-93");
    // Growing the entry past (3 << 20) / 2 = 1,572,864 bytes makes it much longer than the 64 KiB
    // chunks of the second plan.
    while (bad.size() < (std::size_t{3} << 20) / 2)
        bad += "  a long description line of the rejected entry, one of many\r\n";
    const std::string good = entry("71234,567", "GOOD.ZIP/Bin", "1", "07-Feb-93");
    for (const ChunkPlan& chunks : {ChunkPlan{}, ChunkPlan{std::uint64_t{1} << 16, 4}}) {
        plan = chunks;
        std::filesystem::remove(dir / "TARVEN.REJ");
        const IndexBuildOutcome outcome = build(good + bad + good);
        EXPECT_EQ(outcome.entries, 2);
        EXPECT_EQ(outcome.rejected, 1);
        EXPECT_EQ(reject_file_unstamped(), "*** STAMP - " + names.catalog.full_name + "\r\n" + bad);
    }
}

// A Ctrl-Z ends the text; one with more than blank lines behind it (two captures joined with
// their marks) is named with its offset, however the catalog is cut into chunks.
TEST_F(IndexBuilder, AnEndOfFileMarkWithTextBehindItIsNamed) {
    const std::string one = entry("71234,567", "ONE.ZIP/Bin", "1", "07-Feb-93");
    const std::string two = entry("71234,567", "TWO.ZIP/Bin", "2", "07-Feb-93");
    struct Case {
        const char* what;
        std::string catalog;
        long entries;
        std::optional<std::uint64_t> mark;
    };
    // The expected mark offset is the position of the Ctrl-Z itself. In the first case that is
    // one.size(); in the last it is one.size() + 1 because "x" comes before the mark. A mark
    // followed only by whitespace lines and another mark reports nothing, and in every case except
    // "no mark" the entries after the first mark go unindexed.
    const Case cases[] = {
        {"two captures joined", one + "\x1a" + two + "\x1a", 1, one.size()},
        {"a closing mark and blank lines", one + "\x1a\r\n \t\x1a\r\n", 1, std::nullopt},
        {"no mark", one + two, 2, std::nullopt},
        {"a mark inside a line", one + "x\x1ay\r\n", 1, one.size() + 1},
    };
    for (const Case& c : cases) {
        for (const ChunkPlan& chunks : {ChunkPlan{0, 1}, ChunkPlan{64, 4}}) {
            plan = chunks;
            const IndexBuildOutcome outcome = build(c.catalog);
            EXPECT_EQ(outcome.result, BuildResult::Done) << c.what;
            EXPECT_EQ(outcome.entries, c.entries) << c.what;
            EXPECT_EQ(outcome.unread_after_mark, c.mark)
                << c.what << ", chunks of " << chunks.chunk_bytes;
        }
    }
}

TEST_F(IndexBuilder, FileFailures) {
    // The three steps run in order on the same `names`. The catalog is missing, then the index
    // directory does not exist, then the catalog is put back and the index points at /dev/full,
    // where every write fails.
    names.catalog = FileSpec::from_full_name(dir / "MISSING.CAT");
    IndexBuildOutcome outcome = build_index({names, table, index, reporter});
    EXPECT_EQ(outcome.result, BuildResult::FileFailed);
    // The error message names the path in upper case.
    EXPECT_EQ(reporter.file_errors.back(), "ERROR opening " + upper(dir / "MISSING.CAT"));

    names.index = FileSpec::from_full_name(dir / "NO/DIR/TARVIX.$");
    outcome = build_index({names, table, index, reporter});
    EXPECT_EQ(outcome.result, BuildResult::FileFailed);
    EXPECT_EQ(reporter.file_errors.back(), "ERROR opening " + upper(dir / "NO/DIR/TARVIX.$"));

    names.index = FileSpec::from_full_name("/dev/full");
    names.catalog = FileSpec::from_full_name(dir / "LIB.CAT");
    test::write_file(dir / "LIB.CAT", entry("71234,567", "A.ZIP/Bin", "1", "07-Feb-93"));
    outcome = build_index({names, table, index, reporter});
    EXPECT_EQ(outcome.result, BuildResult::WriteFailed);
    EXPECT_EQ(reporter.file_errors.back(), "ERROR writing /DEV/FULL. Disk full?");
}

} // namespace
} // namespace tarv::workbench
