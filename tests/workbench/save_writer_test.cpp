// The save writer and the converted header: entries copied from the catalog the index describes,
// in index order, byte for byte or with their header lines in the standard layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/template_reader.hpp"
#include "platform/file_identity.hpp"
#include "support/catalog_names.hpp"
#include "support/random_catalog.hpp"
#include "support/recording_reporter.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/save_writer.hpp"

namespace tarv::workbench {
namespace {

class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        if (fail)
            return false;
        text.append(bytes);
        return true;
    }
    std::string text;
    bool fail = false;
};

const std::string kOne =
    "[71234,567]    Lib: 7\r\n"
    "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93\r\n"
    "\r\n"
    "   Title: first\r\n";
const std::string kTwo =
    "[71234,567]    Lib: 7\r\n"
    "TWO.ZIP/Bin     Bytes:    200, Count:    2, 08-Feb-93\r\n"
    "\r\n"
    "   Title: second\r\n";
const std::string kThree =
    "[70000,100]    Lib:12\r\n"
    "THREE.ARC/Bin   Bytes:    300, Count:    3, 09-Feb-93\r\n"
    "\r\n"
    "   Title: third\r\n"
    "\r\n";

// An old layout: "=" in column 1 marks the first line; the fields stand elsewhere.
const std::string kOldTemplate =
    "-=,1\r\nNAME=1,2,14\r\nID=1,17,12\r\nLIB=2,2,2\r\n"
    "BYTES=2,5,7\r\nCOUNT=2,13,5\r\nDATE=2,19,9\r\n";

class SaveWriter : public ::testing::Test {
protected:
    SaveWriter() {
        names = test::catalog_names(dir.path());
        standard = read_table(std::string(TARV_BIN_DIR) + "/TARVSTD.TPL");
    }
    TemplateTable read_table(const std::string& path) {
        platform::TextReader tpl;
        EXPECT_TRUE(tpl.open(path));
        TemplateTable table;
        EXPECT_EQ(read_template(tpl, path, table, reporter), TemplateRead::Complete);
        return table;
    }
    // Builds the index of a catalog; its records, each with its line end.
    std::vector<std::string> index_catalog(const std::string& text, const TemplateTable& table) {
        test::write_file(dir / "LIB.CAT", text);
        IndexFile index;
        EXPECT_EQ(build_index({names, table, index, reporter}).result, BuildResult::Done);
        index.close();
        return test::index_records(test::read_file(dir / "TARVIX.$"));
    }
    // The index as the editing commands leave it: these records, in this order.
    void keep_records(const std::vector<std::string>& records) {
        std::string file;
        for (const std::string& r : records)
            file += r;
        test::write_file(dir / "TARVIX.$", file);
    }
    SaveWriteOutcome save(StringSink& sink, const TemplateTable& table,
                          const Conversion* convert = nullptr, bool in_runs = true) {
        const std::string target = dir / "LIB.CA$";
        SaveJob job{
            names.catalog.full_name, names.index.full_name, target, table, convert, reporter};
        job.preamble_end = preamble_end;
        job.copy_in_runs = in_runs;
        return write_saved_catalog(job, sink);
    }
    // Builds the index as File/Open does, keeping where the first entry starts.
    std::vector<std::string> open_catalog(const std::string& text, const TemplateTable& table) {
        test::write_file(dir / "LIB.CAT", text);
        IndexFile index;
        const IndexBuildOutcome built = build_index({names, table, index, reporter});
        EXPECT_EQ(built.result, BuildResult::Done);
        index.close();
        preamble_end = built.first_entry.value_or(0);
        return index_catalog(text, table);
    }

    test::TempDir dir;
    FileNames names;
    TemplateTable standard;
    std::uint64_t preamble_end = 0;
    test::RecordingReporter reporter;
};

TEST_F(SaveWriter, WritesTheOpeningLinesThenTheEntriesLeftInIndexOrderByteForByte) {
    const std::string opening = "Captured catalog\r\nForum: IBM Systems\r\n\r\n";
    const auto records = open_catalog(opening + kOne + kTwo + kThree, standard);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(preamble_end, opening.size());
    keep_records({records[2], records[0]}); // one deleted, then sorted
    StringSink sink;
    const SaveWriteOutcome out = save(sink, standard);
    EXPECT_EQ(out.result, SaveWrite::Done);
    EXPECT_EQ(out.entries, 2);
    // The opening lines belong to no entry; they stay at the top.
    EXPECT_EQ(sink.text, opening + kThree + kOne);
}

// Entries copied in runs of bytes come out as entries copied line by line do, on catalogs with
// every kind of line end, Ctrl-Z, lines of thousands of characters and no final line end: in
// catalog order, with entries deleted, and in the shuffled order a sort leaves.
TEST_F(SaveWriter, CopyingInRunsWritesWhatCopyingLineByLineWrites) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        // Now and then a catalog larger than the reader's blocks, so that runs meet their ends.
        std::string text =
            test::random_catalog(random, seed % 10 == 0 ? 600000 : 2000 + 300 * seed);
        // Descriptions of thousands of characters.
        for (std::size_t at = text.find("Title"); at != std::string::npos;
             at = text.find("Title", at + 5000)) {
            if (random() % 3 == 0)
                text.insert(at + 5, std::string(1000 + random() % 9000, 'w'));
        }
        const std::vector<std::string> records = open_catalog(text, standard);
        std::vector<std::string> deleted;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (i % 7 != 3)
                deleted.push_back(records[i]);
        }
        std::vector<std::string> sorted = deleted;
        std::shuffle(sorted.begin(), sorted.end(), random);
        for (const auto& order : {records, deleted, sorted}) {
            keep_records(order);
            StringSink in_runs;
            StringSink by_lines;
            const SaveWriteOutcome a = save(in_runs, standard, nullptr, true);
            const SaveWriteOutcome b = save(by_lines, standard, nullptr, false);
            ASSERT_EQ(a.result, SaveWrite::Done) << "seed " << seed;
            ASSERT_EQ(b.result, SaveWrite::Done) << "seed " << seed;
            EXPECT_EQ(a.entries, static_cast<long>(order.size())) << "seed " << seed;
            ASSERT_EQ(in_runs.text, by_lines.text) << "seed " << seed;
        }
    }
}

// One line holds every field: "=" in column 1 marks it.
const std::string kOneLineTemplate =
    "-=,1\r\nNAME=1,2,14\r\nID=1,17,12\r\nLIB=1,30,2\r\nBYTES=1,33,7\r\nCOUNT=1,41,5\r\n"
    "DATE=1,47,9\r\n";
std::string one_line_entry(const std::string& name) {
    std::string line = "=" + name + "/Bin";
    line.resize(16, ' ');
    line += "71234,567";
    line.resize(29, ' ');
    line += "12   34567   123 07-Feb-93";
    return line;
}

TEST_F(SaveWriter, AnEntryWrittenAnywhereButLastEndsWithALineEndInItsOwnStyle) {
    // The catalog's last line has no line end; once its entry moves, the next entry's header
    // must not be glued onto that line.
    const std::string lf_entry =
        "[70000,100]    Lib: 3\nLAST.ZIP/Bin    Bytes:    400, Count:    4, 10-Feb-93\n\n"
        "   Title: last, no line end";
    const TemplateTable one_line = read_table(test::write_file(dir / "ONE.TPL", kOneLineTemplate));
    struct Case {
        const TemplateTable& table;
        std::string before;   // the entries before the last one, in catalog order
        std::string last;     // the catalog's last entry, without a final line end
        std::string line_end; // what the moved last entry is given before the next one
        std::size_t entries;  // entries in the catalog
    } cases[] = {
        {standard, kOne + kTwo, kThree.substr(0, kThree.size() - 4), "\r\n", 3}, // CR LF
        {standard, kOne, lf_entry, "\n", 2},                                     // LF lines: LF
        // An entry of one line has no line end of its own to follow: CR LF; and two empty lines,
        // so that the next entry's first line is not taken for its second header line.
        {one_line, one_line_entry("A.ZIP") + "\n   Title: a\n\n", one_line_entry("B.ZIP"),
         "\r\n\r\n\r\n", 2},
        // Two header lines only: one empty line closes them.
        {standard, kOne, kTwo.substr(0, kTwo.find("\r\n\r\n")), "\r\n\r\n", 2},
        // Two header lines, the second ended by a bare CR before the closing Ctrl-Z: the empty
        // line owed ends in a bare CR too (a CR LF would join the CR into one line end).
        {standard, kOne, kTwo.substr(0, kTwo.find("\r\n\r\n")) + "\r", "\r", 2},
    };
    for (const Case& c : cases) {
        const auto records = open_catalog(c.before + c.last, c.table);
        ASSERT_EQ(records.size(), c.entries) << c.last;
        // In catalog order the catalog is written as it was, without a line end at its end.
        StringSink same;
        ASSERT_EQ(save(same, c.table).result, SaveWrite::Done);
        EXPECT_EQ(same.text, c.before + c.last);
        // The last entry first.
        std::vector<std::string> reordered = {records.back()};
        reordered.insert(reordered.end(), records.begin(), records.end() - 1);
        keep_records(reordered);
        StringSink sink;
        ASSERT_EQ(save(sink, c.table).result, SaveWrite::Done);
        EXPECT_EQ(sink.text, c.last + c.line_end + c.before);
        // And the saved catalog scans back into as many entries.
        EXPECT_EQ(index_catalog(sink.text, c.table).size(), c.entries) << c.last;
    }
}

TEST_F(SaveWriter, KeepsEveryLineEndAsItIs) {
    // LF lines, a bare CR line, a line longer than the 99-character pieces, a last line without
    // a line end.
    const std::string text =
        "[71234,567]    Lib: 7\n"
        "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93\n\n" +
        std::string(250, 'x') + "\r" +
        "   Title: [not an entry]\n"
        "[71234,567]    Lib: 7\n"
        "TWO.ZIP/Bin     Bytes:    200, Count:    2, 08-Feb-93\n"
        "   last line";
    index_catalog(text, standard);
    StringSink sink;
    EXPECT_EQ(save(sink, standard).result, SaveWrite::Done);
    EXPECT_EQ(sink.text, text);
}

TEST_F(SaveWriter, AFailedWriteIsReportedForTheNewCatalog) {
    index_catalog(kOne + kTwo, standard);
    StringSink sink;
    sink.fail = true;
    EXPECT_EQ(save(sink, standard).result, SaveWrite::Failed);
    ASSERT_EQ(reporter.file_errors.size(), 1u);
    EXPECT_EQ(reporter.file_errors[0], "ERROR writing " + (dir / "LIB.CA$") + ". Disk full?");
}

// Another program changes or cuts the catalog while it is being copied: what was read of it may
// lack entries or parts of them, so the save fails and says why, and nothing is written.
TEST_F(SaveWriter, ACatalogChangedWhileItIsCopiedFailsTheSave) {
    const auto records = index_catalog(kOne + kTwo + kThree, standard);
    ASSERT_EQ(records.size(), 3u);
    keep_records({records[2], records[0], records[1]});
    class ChangingSink : public StringSink {
    public:
        ChangingSink(std::string catalog, std::uintmax_t size)
            : catalog_(std::move(catalog)), size_(size) {}
        bool write(std::string_view bytes) override {
            if (text.empty())
                std::filesystem::resize_file(catalog_, size_);
            return StringSink::write(bytes);
        }

    private:
        std::string catalog_;
        std::uintmax_t size_;
    };
    const std::string file = dir / "LIB.CAT";
    const std::string target = dir / "LIB.CA$";
    // The catalog written afresh, and a job that knows it as it is now.
    const auto fresh_job = [&] {
        test::write_file(file, kOne + kTwo + kThree);
        reporter = {};
        SaveJob job{
            names.catalog.full_name, names.index.full_name, target, standard, nullptr, reporter};
        job.source_identity = platform::file_identity(file);
        return job;
    };
    const std::uintmax_t whole = (kOne + kTwo + kThree).size();
    for (const std::uintmax_t size : {std::uintmax_t{0}, kOne.size(), whole + 10}) {
        SCOPED_TRACE(testing::Message() << "cut to " << size);
        const SaveJob job = fresh_job();
        ChangingSink sink(file, size);
        EXPECT_EQ(write_saved_catalog(job, sink).result, SaveWrite::Failed);
        EXPECT_EQ(reporter.notices,
                  std::vector<std::string>{"LIB.CAT changed since it was opened. Open it again."});
    }
    // Unchanged, the same job saves.
    const SaveJob job = fresh_job();
    StringSink sink;
    EXPECT_EQ(write_saved_catalog(job, sink).result, SaveWrite::Done);
    EXPECT_EQ(sink.text, kThree + kOne + kTwo);
}

TEST_F(SaveWriter, ConvertWritesStandardHeadersThatScanBackToTheSameFields) {
    const TemplateTable old = read_table(test::write_file(dir / "OLD.TPL", kOldTemplate));
    const std::string catalog =
        "=TOOLS.ZIP/Bin  71234,567\n"
        " 12   34567   123 07-Feb-93\n"
        "   Title: tools\n"
        "\n"
        "=README/Txt     70000,100\n"
        "  3     100     5 15-Mar-94\n"
        "   Description\n";
    const auto before = index_catalog(catalog, old);
    ASSERT_EQ(before.size(), 2u);
    // Convert: the standard layout; the old template finds the entries.
    const Conversion conversion{standard, sorted_layout(standard)};
    StringSink sink;
    EXPECT_EQ(save(sink, old, &conversion).result, SaveWrite::Done);
    EXPECT_EQ(sink.text,
              "[71234,567]    Lib:12\n"
              "TOOLS.ZIP/Bin   Bytes:  34567, Count:  123, 07-Feb-93\n"
              "\n"
              "   Title: tools\n"
              "\n"
              "[70000,100]    Lib: 3\n"
              "README./Txt     Bytes:    100, Count:    5, 15-Mar-94\n"
              "\n"
              "   Description\n");
    // Scanned with the standard template, the converted catalog gives the same index fields.
    const auto after = index_catalog(sink.text, standard);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].substr(0, 49), before[i].substr(0, 49)) << i;
}

// A first line ended by a bare CR gives the converted header lines bare CR ends; a blank line
// after the header that ends in an LF (after CRs or alone) must not run into them, which would
// make one line end of the header's, the empty line it gains and the blank line it had.
TEST_F(SaveWriter, ConvertKeepsABlankLineAfterAHeaderEndedByABareCr) {
    for (const std::string blank_end : {"\r\r\n", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::Message()
                     << "blank line ended by " << testing::PrintToString(blank_end));
        const std::string catalog =
            "[71234,567]    Lib: 7\r"
            "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93\r\r\n" +
            blank_end + "   Title: first\r\n";
        ASSERT_EQ(index_catalog(catalog, standard).size(), 1u);
        const Conversion conversion{standard, sorted_layout(standard)};
        StringSink sink;
        ASSERT_EQ(save(sink, standard, &conversion).result, SaveWrite::Done);
        // Read back as every reader reads it: the header, the empty line Convert adds, the
        // blank line the entry had, its title.
        test::write_file(dir / "OUT.CAT", sink.text);
        platform::TextReader out;
        ASSERT_TRUE(out.open(dir / "OUT.CAT"));
        std::vector<std::string> lines;
        platform::TextLine line;
        while (out.read_line(line, 200) == platform::ReadStatus::Line)
            lines.emplace_back(line.text);
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"[71234,567]    Lib: 7",
                                            "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93",
                                            "", "", "   Title: first"}));
    }
}

// An old layout with room for wider values than the standard one has: LIB 2, BYTES 9,
// COUNT 7 wide.
const std::string kWideTemplate =
    "-=,1\r\nNAME=1,2,14\r\nID=1,17,12\r\nLIB=2,1,2\r\nBYTES=2,4,9\r\nCOUNT=2,14,7\r\n"
    "DATE=2,22,9\r\n";

// An entry in that layout, with a description line.
std::string wide_entry(const std::string& name, const std::string& lib, const std::string& bytes,
                       const std::string& count, const std::string& description) {
    std::string line1 = "=" + name + "/Bin";
    line1.resize(16, ' ');
    line1 += "71234,567";
    std::string line2 = lib;
    line2.resize(3, ' ');
    line2 += bytes;
    line2.resize(13, ' ');
    line2 += count;
    line2.resize(21, ' ');
    line2 += "07-Feb-93";
    return line1 + "\r\n" + line2 + "\r\n" + description + "\r\n";
}

TEST_F(SaveWriter, ConvertWritesNothingWhenAnEntryWouldNotScanBackTheSame) {
    const TemplateTable old = read_table(test::write_file(dir / "WIDE.TPL", kWideTemplate));
    const std::string fits = wide_entry("FITS.ZIP", "AB", "1234567", "12345", "   Title: fits");
    struct Case {
        const char* what;
        std::string catalog;
        long misfits;
        std::string first;
    } cases[] = {
        {"values that fit", fits + wide_entry("ALSO.ZIP", "7", "1", "0", "   Title"), 0, ""},
        {"a size wider than its field", fits + wide_entry("BIG.ZIP", "7", "12345678", "1", ""), 1,
         "BIG.ZIP"},
        {"a count wider than its field, then a size",
         wide_entry("MANY.ZIP", "7", "1", "123456", "") +
             wide_entry("HUGE.ZIP", "7", "123456789", "1", ""),
         2, "MANY.ZIP"},
        // Its third line is never looked at in the old catalog; behind the converted header's
        // empty line it would start an entry of its own.
        {"a line that would start an entry",
         fits + wide_entry("ODD.ZIP", "7", "1", "1", "[70000,100]    Lib: 3"), 1, "ODD.ZIP"},
        {"opening lines that would start an entry", "[IBM Forum]  Lib: all\r\n" + fits, 1,
         "the text before the first entry"},
    };
    const Conversion conversion{standard, sorted_layout(standard)};
    for (const Case& c : cases) {
        const auto before = open_catalog(c.catalog, old);
        StringSink sink;
        const SaveWriteOutcome out = save(sink, old, &conversion);
        EXPECT_EQ(out.misfits, c.misfits) << c.what;
        EXPECT_EQ(out.first_misfit, c.first) << c.what;
        if (c.misfits > 0) {
            EXPECT_EQ(out.result, SaveWrite::DoesNotFit) << c.what;
            continue;
        }
        // What converts scans back with the standard template into the same entries.
        ASSERT_EQ(out.result, SaveWrite::Done) << c.what;
        const auto after = index_catalog(sink.text, standard);
        ASSERT_EQ(after.size(), before.size()) << c.what;
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].substr(0, 49), before[i].substr(0, 49)) << c.what << i;
    }
}

TEST(ConvertedHeader, FieldsAreWrittenInLineAndColumnOrderOverEachOther) {
    // Every location on one line, overlapping: later columns overwrite earlier text.
    TemplateTable table;
    table.fields = {{{1, 20, 2}, {1, 2, 12}, {2, 1, 14}, {2, 23, 7}, {2, 38, 5}, {2, 45, 20}}};
    const HeaderLayout layout = sorted_layout(table);
    EXPECT_EQ(layout.places[0].field, Field::Id);
    EXPECT_EQ(layout.places[1].field, Field::Lib);
    IndexRecord record;
    record.set_from_text("ABCDEFZIP70000,100   12BIN     1234    56199312310000000001234");
    EXPECT_EQ(
        converted_header(layout, record, "\r\n"),
        "[70000,100]    Lib:12\r\nABCDEF.ZIP/BIN  Bytes:   1234, Count:   56, 31-Dec-93\r\n\r\n");

    table.field(Field::Lib) = {1, 8, 2}; // "Lib:12" starts inside the ID's span
    EXPECT_EQ(converted_header(sorted_layout(table), record, "\n").substr(0, 11), "[70Lib:120]");
}

} // namespace
} // namespace tarv::workbench
