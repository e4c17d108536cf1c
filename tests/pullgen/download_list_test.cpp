/*
 * Tests the download list. format_download_line builds one CR LF-ended line from a record's fields
 * into a reused buffer. convert_catalog reads a catalog and writes the list through a replacement
 * file, counting entries found, rejected and written. The second test checks that cutting the
 * catalog into chunks over several threads changes neither the list nor the counts.
 */
#include "pullgen/download_list.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/random_catalog.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"

namespace tarv::pullgen {
namespace {

TEST(DownloadLine, IsFormattedFromTheFields) {
    struct Case {
        const char* what;
        DownloadFields fields;
        const char* line;
    };
    // From the first case, the layout is ";number;name.ext[id];name.ext;last field", with the
    // brackets present only when the id is not empty.
    const Case cases[] = {
        {"name, extension and id",
         {"12", "TOOLS", "ZIP", true, "70000,100", "34567", false},
         ";12;TOOLS.ZIP[70000,100];TOOLS.ZIP;34567\r\n"},
        {"no dot: no extension",
         {"1", "README", "", false, "1,2", "2210", false},
         ";1;README[1,2];README;2210\r\n"},
        {"a dot before an empty extension stays",
         {"1", "DOT", "", true, "1,2", "9", false},
         ";1;DOT.[1,2];DOT.;9\r\n"},
        {"an empty id is left out, brackets and all",
         {"", "A", "B", true, "", "", false},
         ";;A.B;A.B;\r\n"},
        {"every text empty", {}, ";;;;\r\n"},
    };
    // The buffer is reused across cases and starts with stray text, so each result must replace
    // its contents, not extend them.
    std::string buffer = "left over from a longer line before";
    for (const Case& c : cases) {
        EXPECT_EQ(format_download_line(buffer, c.fields), c.line) << c.what;
    }
    std::string empty;
    EXPECT_EQ(format_download_line(empty, cases[0].fields), cases[0].line) << "a buffer grows";
}

// Bundles everything one conversion run yields, so each run can be compared as a whole.
struct Conversion {
    ConversionResult result;
    ConversionCounts counts;
    std::string list;
};

// The list is read back only after commit, so it holds what the replacement file actually
// produced.
Conversion convert(const test::TempDir& dir, const TemplateTable& table, const ChunkPlan& plan) {
    platform::TextReader catalog;
    EXPECT_TRUE(catalog.open(dir / "LIB.CAT"));
    platform::ReplacementFile list;
    EXPECT_EQ(list.open(dir / "LIB.DL"), platform::ReplaceError::None);
    Conversion done{};
    done.result = convert_catalog(catalog, list, table, done.counts, plan);
    EXPECT_EQ(list.commit(), platform::ReplaceError::None);
    done.list = test::read_file(dir / "LIB.DL");
    return done;
}

// The list and the counts do not depend on how the catalog is cut into chunks and threads.
TEST(DownloadList, IsTheSameForEveryChunkPlan) {
    test::TempDir dir;
    TemplateTable table;
    ASSERT_TRUE(test::load_standard_template(table));
    // The fixed seed makes the 25 rounds and the chunk sizes of 8 to 600 bytes the same on every
    // run.
    std::mt19937 random(41);
    std::uniform_int_distribution<std::uint64_t> chunk(8, 600);
    std::int64_t written = 0;
    for (int round = 0; round < 25; ++round) {
        test::write_file(dir / "LIB.CAT", test::random_catalog(random, 12000));
        // The plan {0, 1}, on one thread, gives the reference that each chunked run must match.
        const Conversion whole = convert(dir, table, {0, 1});
        ASSERT_EQ(whole.result, ConversionResult::Done);
        // A catalog may end at a Ctrl-Z before its first entry.
        written += whole.counts.written;
        // Each round tries one thread and four threads, each with a freshly drawn chunk size.
        for (const unsigned threads : {1U, 4U}) {
            const ChunkPlan plan{chunk(random), threads};
            const Conversion chunked = convert(dir, table, plan);
            SCOPED_TRACE("round " + std::to_string(round) + ", chunks of " +
                         std::to_string(plan.chunk_bytes) + " on " + std::to_string(threads));
            EXPECT_EQ(chunked.result, ConversionResult::Done);
            EXPECT_EQ(chunked.list, whole.list);
            EXPECT_EQ(chunked.counts.found, whole.counts.found);
            EXPECT_EQ(chunked.counts.rejected, whole.counts.rejected);
        }
    }
    // Summed over all rounds, this guards against every comparison passing only because the lists
    // were empty.
    EXPECT_GT(written, 0) << "the catalogs have entries to write";
}

} // namespace
} // namespace tarv::pullgen
