// The save writer and the converted header: entries copied from the catalog the index describes,
// in index order, byte for byte or with their header lines in the standard layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/template_reader.hpp"
#include "support/recording_reporter.hpp"
#include "support/temp_dir.hpp"
#include "workbench/index_builder.hpp"
#include "workbench/save_writer.hpp"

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
        names.catalog = FileSpec::from_full_name(dir / "LIB.CAT");
        names.index = FileSpec::from_full_name(dir / "TARVIX.$");
        names.reject = FileSpec::from_full_name(dir / "TARVEN.REJ");
        standard = read_table(std::string(TARV_BIN_DIR) + "/TARVSTD.TPL");
    }
    TemplateTable read_table(const std::string& path) {
        platform::TextReader tpl;
        EXPECT_TRUE(tpl.open(path));
        TemplateTable table;
        EXPECT_EQ(read_template(tpl, path, table, reporter), 0);
        return table;
    }
    // Builds the index of a catalog; its records, each with its line end.
    std::vector<std::string> index_catalog(const std::string& text, const TemplateTable& table) {
        test::write_file(dir / "LIB.CAT", text);
        IndexRecord index;
        EXPECT_EQ(build_index({names, table, index, reporter}).result, kBuildDone);
        index.close();
        const std::string file = test::read_file(dir / "TARVIX.$");
        std::vector<std::string> records;
        for (std::size_t at = 0; at + 62 <= file.size(); at += 62)
            records.push_back(file.substr(at, 62));
        return records;
    }
    // The index as the editing commands leave it: these records, in this order.
    void keep_records(const std::vector<std::string>& records) {
        std::string file;
        for (const std::string& r : records)
            file += r;
        test::write_file(dir / "TARVIX.$", file);
    }
    SaveWriteOutcome save(StringSink& sink, const TemplateTable& table,
                          const HeaderLayout* convert = nullptr) {
        const std::string target = dir / "LIB.CA$";
        return write_saved_catalog(
            {names.catalog.full_name, names.index.full_name, target, table, convert, reporter},
            sink);
    }

    test::TempDir dir;
    FileNames names;
    TemplateTable standard;
    test::RecordingReporter reporter;
};

TEST_F(SaveWriter, WritesTheEntriesLeftInIndexOrderByteForByte) {
    const auto records = index_catalog("Captured catalog\r\n\r\n" + kOne + kTwo + kThree, standard);
    ASSERT_EQ(records.size(), 3u);
    keep_records({records[2], records[0]}); // two deleted, then sorted
    StringSink sink;
    const SaveWriteOutcome out = save(sink, standard);
    EXPECT_EQ(out.result, SaveWrite::Done);
    EXPECT_EQ(out.entries, 2);
    EXPECT_EQ(sink.text, kThree + kOne); // the text before the first entry is not an entry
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
    // Convert: the standard layout, the old markers to find the entries.
    TemplateTable table = standard;
    table.markers = old.markers;
    const HeaderLayout layout = sorted_layout(standard);
    StringSink sink;
    EXPECT_EQ(save(sink, table, &layout).result, SaveWrite::Done);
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
