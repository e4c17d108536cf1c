#include "catexport/chunked_export.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "catexport/catalog_pass.hpp"
#include "catexport/export_record.hpp"
#include "catexport/record_formats.hpp"
#include "support/random_catalog.hpp"
#include "support/standard_entries.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"

namespace tarv::catexport {
namespace {

class ChunkedExportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::load_standard_template(table)); }

    // The JSON lines of a catalog read in one pass from start to end, every entry judged and its
    // lines collected as read.
    std::string in_one_pass(const std::string& path, std::int64_t& rejected) {
        platform::TextReader reader;
        EXPECT_TRUE(reader.open(path));
        std::string text;
        ExportRecord record;
        PassCounts counts;
        EXPECT_EQ(run_catalog_pass(
                      reader, table,
                      [&](EntryLines& entry) {
                          EXPECT_TRUE(make_record(table, entry, TextMode::Bytes, record));
                          append_json_line(text, record, TextMode::Bytes);
                      },
                      counts),
                  PassResult::Done);
        rejected = counts.rejected;
        return text;
    }

    ChunkedExport in_chunks(const std::string& path, const ChunkPlan& plan, std::string& text) {
        platform::TextReader reader;
        EXPECT_TRUE(reader.open(path));
        return export_in_chunks(
            reader, table,
            [&](EntryLines& entry, platform::TextReader& body, std::string& out) {
                ExportRecord record;
                if (!read_spanned_body(body, entry))
                    return EntryMade::Unreadable;
                if (!make_record(table, entry, TextMode::Bytes, record))
                    return EntryMade::Rejected;
                append_json_line(out, record, TextMode::Bytes);
                return EntryMade::Text;
            },
            [&](std::string_view part) {
                text += part;
                return true;
            },
            plan);
    }

    TemplateTable table;
    test::TempDir dir;
};

// Chunks of every size, on several threads, give the text and counts of one pass in order: an
// entry whose lines run across chunks included, on catalogs made to trouble a scan.
TEST_F(ChunkedExportTest, ChunksGiveTheTextOfOnePass) {
    std::mt19937 random(17122026);
    const std::string path = dir / "C.CAT";
    std::int64_t entries = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        test::write_file(path, test::random_catalog(random, 6000));
        std::int64_t rejected = 0;
        const std::string want = in_one_pass(path, rejected);
        const ChunkPlan plan{static_cast<std::uint64_t>(64 + round * 37),
                             static_cast<unsigned>(1 + round % 4)};
        std::string text;
        const ChunkedExport done = in_chunks(path, plan, text);
        ASSERT_EQ(done.result, ChunkedExport::Result::Done);
        ASSERT_EQ(text, want);
        EXPECT_EQ(done.exported, std::count(want.begin(), want.end(), '\n'));
        EXPECT_EQ(done.rejected, rejected);
        entries += done.exported;
    }
    EXPECT_GT(entries, 600); // the catalogs are not empty of entries
}

// A description longer than many chunks belongs to the entry before it whole.
TEST_F(ChunkedExportTest, LongDescriptionAcrossManyChunks) {
    std::string catalog = test::entry_text({}, {"start"});
    for (int i = 0; i < 200; ++i)
        catalog += "  line " + std::to_string(i) + " of a description\r\n";
    catalog += test::entry_text({.name = "LAST.ZIP/Bin"}, {"end"});
    const std::string path = dir / "L.CAT";
    test::write_file(path, catalog);
    std::int64_t rejected = 0;
    const std::string want = in_one_pass(path, rejected);
    std::string text;
    ASSERT_EQ(in_chunks(path, {128, 3}, text).result, ChunkedExport::Result::Done);
    EXPECT_EQ(text, want);
    EXPECT_NE(want.find("line 199 of a description"), std::string::npos);
}

} // namespace
} // namespace tarv::catexport
