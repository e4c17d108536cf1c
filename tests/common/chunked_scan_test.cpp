/*
 * Checks that a catalog scanned in byte ranges, each range with its own EntryScanner and possibly
 * on several threads, yields the same entries in the same order as one scanner fed every line from
 * the start. find_chunk_start is tested on where a range may begin, and scan_in_chunks on a whole
 * pass driven by the scan and take callbacks built here. The fixture writes each catalog to a
 * temporary LIB.CAT and holds one marker table: a first header line begins with "[" in column 1
 * and holds "Lib:" anywhere.
 */
#include "common/chunked_scan.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "platform/descriptor.hpp"
#include "support/random_catalog.hpp"
#include "support/temp_dir.hpp"

namespace tarv {
namespace {

// One found entry: its two header lines and the offset the scanner reports for it. The defaulted
// == and the << below let whole vectors be compared and printed on failure.
struct Entry {
    std::string line1;
    std::string line2;
    std::uint64_t offset;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << '{' << e.line1 << '|' << e.line2 << '|' << e.offset << '}';
}

class ChunkedScan : public ::testing::Test {
protected:
    ChunkedScan() {
        table.markers[0] = {"[", 1};
        table.markers[1] = {"Lib:", kAnywhere};
    }

    // Writes the text as LIB.CAT in the test's temporary directory and opens it read-only.
    platform::Descriptor open_catalog(const std::string& text) {
        test::write_file(dir / "LIB.CAT", text);
        return platform::Descriptor(::open((dir / "LIB.CAT").c_str(), O_RDONLY | O_CLOEXEC));
    }

    // The entries of one plain pass from the start: every line is read and handed to the
    // scanner, none passed over in the reader.
    std::vector<Entry> plain_pass(int fd) const {
        platform::TextReader reader;
        reader.share(fd);
        EntryScanner scanner(table);
        std::vector<Entry> entries;
        const auto take = [&] {
            entries.push_back({std::string(scanner.line1()), std::string(scanner.line2()),
                               scanner.entry_offset()});
        };
        platform::TextLine line;
        while (reader.read_line(line, kCatalogLineMax) == platform::ReadStatus::Line) {
            if (scanner.feed(line))
                take();
        }
        if (scanner.finish())
            take();
        return entries;
    }

    // The entries of a pass in chunks under the plan.
    std::vector<Entry> chunked_pass(int fd, const ChunkPlan& plan) const {
        std::vector<Entry> entries;
        // Scans one range into out with a fresh scanner, clearing out first because the vector
        // comes from scan_in_chunks. A TextEnded range flushes the entry still open through
        // finish, while a range cut at its limit returns Whole without calling finish.
        const auto scan = [&](platform::TextReader& reader, ChunkRange range,
                              std::vector<Entry>& out) {
            out.clear();
            EntryScanner scanner(table);
            const auto take = [&] {
                out.push_back({std::string(scanner.line1()), std::string(scanner.line2()),
                               scanner.entry_offset()});
            };
            platform::TextLine line;
            for (;;) {
                switch (read_chunk_line(reader, scanner, range.end, line)) {
                case ChunkRead::Line:
                    if (scanner.feed(line))
                        take();
                    break;
                case ChunkRead::ChunkOver:
                    return ChunkStatus::Whole;
                case ChunkRead::TextEnded:
                    if (scanner.finish())
                        take();
                    return ChunkStatus::TextEnded;
                case ChunkRead::ReadFailed:
                    return ChunkStatus::ReadFailed;
                }
            }
        };
        // Appends each range's entries in the order scan_in_chunks hands them over. Returning true
        // keeps the pass going; the last test shows that false stops it.
        const auto take = [&](const std::vector<Entry>& part) {
            entries.insert(entries.end(), part.begin(), part.end());
            return true;
        };
        EXPECT_EQ(scan_in_chunks<std::vector<Entry>>(fd, table, plan, scan, take),
                  PassResult::Done);
        return entries;
    }

    test::TempDir dir;
    TemplateTable table;
};

// A range may start only after two whole lines with no header line among them, counting from the
// line after the one that holds from. For from 1 in the first text, the partial line at 0 is
// passed over, bb at 4 and cc at 8 are counted, and the start is dd at 12. A second call with that
// start as its limit finds nothing, so a start at the limit is never returned.
TEST_F(ChunkedScan, ChunksStartWhereNoHeaderRunsAcross) {
    const std::string first = "[1,2]   Lib:3";
    // Its second piece would be a first header line if it began a line.
    const std::string long_line = std::string(99, 'x') + first;
    struct Case {
        const char* what;
        std::string text;
        std::uint64_t from;
        std::optional<std::uint64_t> start;
    };
    const Case cases[] = {
        {"after two plain lines", "aa\r\nbb\r\ncc\r\ndd\r\n", 1, 12},
        {"from a line start, that line is not counted", "aa\r\nbb\r\ncc\r\ndd\r\n", 4, 16},
        {"between CR and LF", "aa\r\nbb\r\ncc\r\ndd\r\n", 3, 12},
        {"a header line resets the count", "a\n" + first + "\nb\nc\nd\n", 0, 2 + 14 + 4},
        {"LF and bare CR ends", "a\nb\rc\nd\n", 0, 6},
        {"CR CR LF ends", "aa\r\r\nbb\r\r\ncc\r\r\ndd\r\r\n", 1, 15},
        {"between the CRs of CR CR LF", "aa\r\r\nbb\r\r\ncc\r\r\ndd\r\r\n", 3, 15},
        {"CRs without an LF end a line each", "a\r\r\rb\n", 0, 4},
        {"a long line's later piece is no header", "a\n" + long_line + "\nb\nc\n", 0, 2 + 113},
        {"a header line's later piece is no header",
         "a\n" + first + std::string(99 - first.size(), ' ') + first + "\nb\nc\nd\n", 0,
         2 + 99 + first.size() + 1 + 2},
        {"none before the limit", "a\n" + first + "\n" + first + "\n", 0, std::nullopt},
        {"none after a Ctrl-Z", "a\nb\x1a\nc\nd\ne\n", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const platform::Descriptor fd = open_catalog(c.text);
        platform::TextReader reader(256);
        reader.share(fd.get());
        // In the long-line case the line is read in pieces and each piece counts as a plain line:
        // a at 0 is passed over, the two pieces of the line at 2 are counted, and b at 115 is the
        // start.
        EXPECT_EQ(find_chunk_start(reader, table, c.from, kToTextEnd), c.start) << c.what;
        if (c.start) {
            EXPECT_EQ(find_chunk_start(reader, table, c.from, *c.start), std::nullopt) << c.what;
        }
    }
}

// Chunks of a few bytes to a few hundred, scanned in turn and on several threads, find the
// entries of a plain pass, in order, on catalogs made to trouble the cuts.
TEST_F(ChunkedScan, EveryPlanFindsTheEntriesOfAPlainPass) {
    // A fixed seed keeps every round repeatable. Chunk sizes from 8 to 600 bytes cut lines and
    // entries at many places.
    std::mt19937 random(29);
    std::uniform_int_distribution<std::uint64_t> chunk(8, 600);
    for (int round = 0; round < 40; ++round) {
        const platform::Descriptor fd = open_catalog(test::random_catalog(random, 12000));
        const std::vector<Entry> expected = plain_pass(fd.get());
        ASSERT_FALSE(expected.empty());
        for (const unsigned threads : {1U, 2U, 5U}) {
            const ChunkPlan plan{chunk(random), threads};
            ASSERT_EQ(chunked_pass(fd.get(), plan), expected)
                << "round " << round << ", chunks of " << plan.chunk_bytes << " on " << threads;
        }
    }
}

// Catalogs larger than a reader's block, with lines longer than a block (no line end for
// hundreds of kilobytes, a mark or none in them, bare CRs before the marks): the lines passed
// over between entries are passed over by whole blocks, and the entries are still those of a
// plain pass.
TEST_F(ChunkedScan, LinesLongerThanABlockAreLookedPastAsAPlainPassReadsThem) {
    std::mt19937 random(41);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int round = 0; round < 3; ++round) {
        std::string text;
        // Grows the text to at least 3 MiB. Each block of catalog text is followed by a run of 4
        // KiB to 512 KiB with no line end, in which every 997th byte is set to a bracket, a letter
        // or, in half the runs, a CR.
        while (text.size() < (std::size_t{3} << 20)) {
            text += test::random_catalog(random, 20000);
            const std::size_t length = std::size_t{1} << (12 + percent(random) % 8);
            std::string huge(length, percent(random) < 50 ? 'x' : '[');
            const bool with_crs = percent(random) < 50;
            for (std::size_t at = 0; at < length; at += 997)
                huge[at] = with_crs ? "[\r[a"[percent(random) % 4] : "[a"[percent(random) % 2];
            text += huge;
            // The run ends either with a bare CR followed by a full header line, or with a plain
            // LF.
            text += percent(random) < 50 ? "\r[71234,567]    Lib:1\r\n" : "\n";
        }
        const platform::Descriptor fd = open_catalog(text);
        const std::vector<Entry> expected = plain_pass(fd.get());
        ASSERT_FALSE(expected.empty());
        for (const unsigned threads : {1U, 3U}) {
            // Ranges are 200 KiB, so runs of up to 512 KiB cross range ends.
            const ChunkPlan plan{std::uint64_t{200} << 10, threads};
            ASSERT_EQ(chunked_pass(fd.get(), plan), expected) << "round " << round;
        }
    }
}

TEST_F(ChunkedScan, APassStopsWhenAChunkIsNotTaken) {
    std::mt19937 random(3);
    const platform::Descriptor fd = open_catalog(test::random_catalog(random, 20000));
    int taken = 0;
    // The scan reads nothing and take refuses the third range. The pass must report Stopped and
    // must call take exactly three times, with no call after the refusal.
    const auto scan = [](platform::TextReader&, ChunkRange, int&) { return ChunkStatus::Whole; };
    const auto take = [&](int&) { return ++taken < 3; };
    EXPECT_EQ(scan_in_chunks<int>(fd.get(), table, {100, 4}, scan, take), PassResult::Stopped);
    EXPECT_EQ(taken, 3);
}

} // namespace
} // namespace tarv
