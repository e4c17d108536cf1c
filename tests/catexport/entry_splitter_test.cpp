/*
 * Checks how run_catalog_pass cuts a catalog into entries by running each catalog through two
 * passes and reducing both to a Split. The collected pass has the splitter judge each header and
 * gather the body lines. The spanned pass defers judgement to the callback and reads each body
 * back from its span through a second reader. Every hand-written case must come out the same from
 * both passes and match the expected Split, and on random catalogs the spanned pass must equal the
 * collected one. Each run writes its catalog to C.CAT in a fresh temporary directory.
 */
#include "catexport/entry_splitter.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catexport/catalog_pass.hpp"
#include "support/random_catalog.hpp"
#include "support/standard_entries.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"

namespace tarv::catexport {
namespace {

using test::entry_text;
using test::HeaderCells;

// What a pass made of a catalog: each accepted entry's offset and lines after its header (joined
// by '|'), and the count of rejected ones.
struct Split {
    std::vector<std::string> entries;
    std::int64_t rejected = 0;
    // The defaulted equality compares the entries in order as well as the rejected count, so one
    // misplaced or missing entry fails the comparison.
    bool operator==(const Split&) const = default;
};

// The offset comes first, then the lines joined by '|': an entry at offset 6 with the single line
// "a" reads "6:a", and one with no lines after its header reads "6:".
std::string describe(const EntryLines& entry) {
    std::string text = std::to_string(entry.offset) + ":";
    for (std::size_t i = 0; i < entry.line_count(); ++i)
        text += (i ? "|" : "") + std::string(entry.line(i));
    return text;
}

class EntrySplitterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::load_standard_template(table)); }

    // The pass as the database export runs it: every entry judged, its lines collected.
    Split collected(const std::string& catalog) {
        Split split;
        run(
            catalog, EntrySplitter::Body::Collected, EntrySplitter::Judgement::Judged,
            [&](EntryLines& entry, platform::TextReader&) {
                split.entries.push_back(describe(entry));
            },
            split);
        return split;
    }

    // The pass as the text export runs it: the lines read back from each entry's span, and the
    // judgement of a header made afterwards where the splitter left it.
    Split spanned(const std::string& catalog) {
        Split split;
        run(
            catalog, EntrySplitter::Body::Spanned, EntrySplitter::Judgement::Deferred,
            [&](EntryLines& entry, platform::TextReader& reader) {
                // The splitter may leave a header unjudged in this mode, so the callback judges it
                // itself. It counts a rejection into the Split and skips the body, which is why
                // the pass's own counts are later added to, not assigned.
                if (!entry.judged &&
                    !entry_fits_index(table, entry.line1, entry.line2, entry.offset)) {
                    ++split.rejected;
                    return;
                }
                // The body is read from `again`, the reader passed to the callback, not from
                // `reader`, the one the pass itself advances.
                EXPECT_TRUE(read_spanned_body(reader, entry));
                split.entries.push_back(describe(entry));
            },
            split);
        return split;
    }

    template <class Take>
    void run(const std::string& catalog, EntrySplitter::Body body,
             EntrySplitter::Judgement judgement, Take take, Split& split) {
        const std::string path = dir / "C.CAT";
        test::write_file(path, catalog);
        platform::TextReader reader;
        // A second reader on the same file, handed to the callback so spanned bodies can be read
        // back.
        platform::TextReader again;
        ASSERT_TRUE(reader.open(path));
        ASSERT_TRUE(again.open(path));
        PassCounts counts;
        ASSERT_EQ(run_catalog_pass(
                      reader, table, [&](EntryLines& entry) { take(entry, again); }, counts, body,
                      judgement),
                  PassResult::Done);
        // Added rather than assigned, since the spanned callback may already have counted deferred
        // rejections.
        split.rejected += counts.rejected;
    }

    TemplateTable table;
    test::TempDir dir;
};

struct SplitCase {
    const char* what;
    std::string catalog;
    std::vector<std::string> entries;
    std::int64_t rejected;
};

TEST_F(EntrySplitterTest, CutsEntriesAsTheWorkbenchScans) {
    const std::string tools = entry_text({});
    // The first header line is the text up to the first CR.
    const std::string line1 = tools.substr(0, tools.find('\r'));
    // The second header line runs from after the first CRLF, and its length drops the first line
    // and both two-byte line ends.
    const std::string line2 = tools.substr(line1.size() + 2, tools.size() - line1.size() - 4);
    const std::string bad_date = entry_text({.date = "05-mar-93"});
    const std::size_t one = tools.size(); // where a second entry starts after a plain one
    const std::string lf = entry_text({}, {"a"}, "\n");
    const std::string cr = entry_text({}, {"b"}, "\r");
    // Builds the string describe gives, so expected entries read like "6:a".
    const auto at = [](std::size_t offset, const std::string& lines) {
        return std::to_string(offset) + ":" + lines;
    };
    const std::vector<SplitCase> cases = {
        {"lines before the first entry are no entry's",
         "junk\r\n" + tools + "a\r\n",
         {at(6, "a")},
         0},
        {"an entry runs to the next first line",
         tools + "a\r\nb\r\n" + tools,
         {at(0, "a|b"), at(one + 6, "")},
         0},
        {"the line after the second header line never begins an entry",
         tools + tools,
         {at(0, line1 + "|" + line2)},
         0},
        {"a rejected entry is looked at again from its second line",
         bad_date + tools + "c\r\n",
         {at(bad_date.size(), "c")},
         1},
        {"the catalog's end completes an entry of header lines only",
         tools + "a\r\n" + line1 + "\r\n" + line2,
         {at(0, "a"), at(one + 3, "")},
         0},
        {"an entry of one line gets an empty second line, and is rejected",
         tools + "a\r\n[70000,100]    Lib: 1",
         {at(0, "a")},
         1},
        {"a long line comes back whole, and its pieces begin no entry",
         tools + std::string(99, 'x') + line1 + "\r\nend\r\n",
         {at(0, std::string(99, 'x') + line1 + "|end")},
         0},
        {"nothing behind a Ctrl-Z is read", tools + "a\r\n\x1a" + tools, {at(0, "a")}, 0},
        {"LF, CR and CR CR LF line ends",
         lf + cr + entry_text({}, {"c"}, "\r\r\n"),
         {at(0, "a"), at(lf.size(), "b"), at(lf.size() + cr.size(), "c")},
         0},
    };
    // Each case is checked against both passes, so the two modes must agree on every edge case,
    // rejections included.
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Split want{c.entries, c.rejected};
        EXPECT_EQ(collected(c.catalog), want);
        EXPECT_EQ(spanned(c.catalog), want);
    }
}

// The text export's pass (lines read back from spans, judgements deferred) gives exactly the
// entries of the judged pass, on catalogs made to trouble a scan.
TEST_F(EntrySplitterTest, SpannedPassGivesTheEntriesOfTheCollectedPass) {
    // The fixed seed makes every round's catalog the same on each run, so a failing round can be
    // reproduced.
    std::mt19937 random(20261217);
    for (int round = 0; round < 200; ++round) {
        const std::string catalog = test::random_catalog(random, 2000);
        SCOPED_TRACE(round);
        const Split want = collected(catalog);
        ASSERT_EQ(spanned(catalog), want);
    }
}

} // namespace
} // namespace tarv::catexport
