#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/descriptor.hpp"
#include "platform/text_stream.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

using test::TempDir;
using test::write_file;

struct Line {
    std::string text;
    std::string raw;
    bool has_end;
    std::uint64_t start;
    std::uint64_t next;
    bool continues = false;
    bool operator==(const Line&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Line& l) {
    return os << "{text=" << testing::PrintToString(l.text)
              << " raw=" << testing::PrintToString(l.raw) << " end=" << l.has_end << " " << l.start
              << ".." << l.next << (l.continues ? " continues" : "") << "}";
}

Line copy_of(const TextLine& l) {
    return {std::string(l.text), std::string(l.raw), l.has_end, l.start, l.next, l.continues};
}

// Reads lines until End or Error; checks that tell() follows every line.
std::vector<Line> read_all(TextReader& reader, std::size_t max_chars, ReadStatus& last) {
    std::vector<Line> lines;
    TextLine line;
    while ((last = reader.read_line(line, max_chars)) == ReadStatus::Line) {
        EXPECT_EQ(reader.tell(), line.next);
        lines.push_back(copy_of(line));
    }
    return lines;
}

// The bytes of the line end at `pos` by the line rules: an LF; CRs followed by an LF (CR LF,
// CR CR LF, ...); else one CR. 0 when no line end stands there. `lone_until`: the CRs before
// it are known to have no LF behind their run (so a long run is looked along once).
std::size_t model_line_end(const std::string& data, std::size_t pos, std::size_t& lone_until) {
    if (pos >= data.size())
        return 0;
    if (data[pos] == '\n')
        return 1;
    if (data[pos] != '\r')
        return 0;
    if (pos < lone_until)
        return 1;
    std::size_t after = pos;
    while (after < data.size() && data[after] == '\r')
        ++after;
    if (after < data.size() && data[after] == '\n')
        return after + 1 - pos;
    lone_until = after;
    return 1;
}

// A plain byte-by-byte statement of the line rules, to check the buffered reader against on
// large files.
std::vector<Line> reference_lines(const std::string& data, std::size_t max_chars) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    std::size_t lone_until = 0;
    bool continues = false;
    const auto stops = [](char c) { return c == '\n' || c == '\r' || c == '\x1a'; };
    while (pos < data.size() && data[pos] != '\x1a') {
        const std::size_t start = pos;
        while (pos < data.size() && pos - start < max_chars && !stops(data[pos]))
            ++pos;
        const std::size_t chars = pos - start;
        const std::size_t end = model_line_end(data, pos, lone_until);
        pos += end;
        lines.push_back({data.substr(start, chars), data.substr(start, pos - start), end > 0, start,
                         pos, continues});
        continues = end == 0;
    }
    return lines;
}

struct ReadCase {
    const char* what;
    std::string content;
    std::size_t max_chars;
    std::vector<Line> lines;
    std::uint64_t end_position; // tell() once End was returned
};

const std::vector<ReadCase>& read_cases() {
    static const std::vector<ReadCase> cases = {
        {"LF", "ab\ncd\n", 99, {{"ab", "ab\n", true, 0, 3}, {"cd", "cd\n", true, 3, 6}}, 6},
        {"CR LF",
         "ab\r\ncd\r\n",
         99,
         {{"ab", "ab\r\n", true, 0, 4}, {"cd", "cd\r\n", true, 4, 8}},
         8},
        {"bare CR", "ab\rcd\r", 99, {{"ab", "ab\r", true, 0, 3}, {"cd", "cd\r", true, 3, 6}}, 6},
        {"mixed, last line without end",
         "a\r\nb\nc\rd",
         99,
         {{"a", "a\r\n", true, 0, 3},
          {"b", "b\n", true, 3, 5},
          {"c", "c\r", true, 5, 7},
          {"d", "d", false, 7, 8}},
         8},
        {"empty lines",
         "\n\r\n\r\r\n\r\n",
         99,
         {{"", "\n", true, 0, 1},
          {"", "\r\n", true, 1, 3},
          {"", "\r\r\n", true, 3, 6},
          {"", "\r\n", true, 6, 8}},
         8},
        {"CR CR LF is one line end",
         "ab\r\r\ncd\r\r\n",
         99,
         {{"ab", "ab\r\r\n", true, 0, 5}, {"cd", "cd\r\r\n", true, 5, 10}},
         10},
        {"a longer run of CRs and an LF",
         "ab\r\r\r\r\nc",
         99,
         {{"ab", "ab\r\r\r\r\n", true, 0, 7}, {"c", "c", false, 7, 8}},
         8},
        {"CRs that no LF follows are a line end each",
         "ab\r\rcd\r\r\r",
         99,
         {{"ab", "ab\r", true, 0, 3},
          {"", "\r", true, 3, 4},
          {"cd", "cd\r", true, 4, 7},
          {"", "\r", true, 7, 8},
          {"", "\r", true, 8, 9}},
         9},
        {"CRs before a Ctrl-Z",
         std::string("ab\r\r\x1a\n"),
         99,
         {{"ab", "ab\r", true, 0, 3}, {"", "\r", true, 3, 4}},
         4},
        {"LF, then CR CR LF",
         "a\n\r\r\nb",
         99,
         {{"a", "a\n", true, 0, 2}, {"", "\r\r\n", true, 2, 5}, {"b", "b", false, 5, 6}},
         6},
        {"exactly max characters and CR CR LF",
         "abcd\r\r\nx",
         4,
         {{"abcd", "abcd\r\r\n", true, 0, 7}, {"x", "x", false, 7, 8}},
         8},
        {"LF CR is two line ends",
         "a\n\rb",
         99,
         {{"a", "a\n", true, 0, 2}, {"", "\r", true, 2, 3}, {"b", "b", false, 3, 4}},
         4},
        {"empty file", "", 99, {}, 0},
        {"Ctrl-Z after a line",
         std::string("ab\r\n\x1a"
                     "cd\r\n"),
         99,
         {{"ab", "ab\r\n", true, 0, 4}},
         4},
        {"Ctrl-Z inside a line",
         std::string("ab\x1a"
                     "cd\n"),
         99,
         {{"ab", "ab", false, 0, 2}},
         2},
        {"Ctrl-Z deep inside a line",
         std::string("0123456789abcdefghij\x1a"
                     "klmnopqrstuvwxyz\r\n"),
         99,
         {{"0123456789abcdefghij", "0123456789abcdefghij", false, 0, 20}},
         20},
        {"Ctrl-Z first",
         std::string("\x1a"
                     "ab\n"),
         99,
         {},
         0},
        {"Ctrl-Z after a bare CR", std::string("ab\r\x1a"), 99, {{"ab", "ab\r", true, 0, 3}}, 3},
        {"CR at the end of the file", "ab\r", 99, {{"ab", "ab\r", true, 0, 3}}, 3},
        {"pieces of a long line",
         "abcdefghij\nk\n",
         4,
         {{"abcd", "abcd", false, 0, 4},
          {"efgh", "efgh", false, 4, 8, true},
          {"ij", "ij\n", true, 8, 11, true},
          {"k", "k\n", true, 11, 13}},
         13},
        {"exactly max characters and LF",
         "abcd\nef\n",
         4,
         {{"abcd", "abcd\n", true, 0, 5}, {"ef", "ef\n", true, 5, 8}},
         8},
        {"exactly max characters and CR LF",
         "abcd\r\nx",
         4,
         {{"abcd", "abcd\r\n", true, 0, 6}, {"x", "x", false, 6, 7}},
         7},
        {"exactly max characters and bare CR",
         "abcd\rx\n",
         4,
         {{"abcd", "abcd\r", true, 0, 5}, {"x", "x\n", true, 5, 7}},
         7},
        {"twice max characters",
         "abcdefgh\r\n",
         4,
         {{"abcd", "abcd", false, 0, 4}, {"efgh", "efgh\r\n", true, 4, 10, true}},
         10},
        {"pieces of a long line with CR CR LF",
         "abcdef\r\r\ngh",
         4,
         {{"abcd", "abcd", false, 0, 4},
          {"ef", "ef\r\r\n", true, 4, 9, true},
          {"gh", "gh", false, 9, 11}},
         11},
        {"exactly max characters at the end", "abcd", 4, {{"abcd", "abcd", false, 0, 4}}, 4},
        {"exactly max characters before Ctrl-Z",
         std::string("abcd\x1a"),
         4,
         {{"abcd", "abcd", false, 0, 4}},
         4},
        {"bytes of every kind pass",
         std::string("\t \0\xff\x1b\n", 6),
         99,
         {{std::string("\t \0\xff\x1b", 5), std::string("\t \0\xff\x1b\n", 6), true, 0, 6}},
         6},
    };
    return cases;
}

TEST(TextReader, ReadsLinesAsTheTableSays) {
    TempDir dir;
    for (const ReadCase& c : read_cases()) {
        SCOPED_TRACE(c.what);
        write_file(dir / "T.TXT", c.content);
        TextReader reader;
        ASSERT_TRUE(reader.open(dir / "T.TXT"));
        EXPECT_FALSE(reader.at_end());
        ReadStatus last{};
        EXPECT_EQ(read_all(reader, c.max_chars, last), c.lines);
        EXPECT_EQ(last, ReadStatus::End);
        EXPECT_TRUE(reader.at_end());
        EXPECT_EQ(reader.tell(), c.end_position);
        TextLine line;
        EXPECT_EQ(reader.read_line(line, c.max_chars), ReadStatus::End) << "End repeats";
        EXPECT_EQ(reader.tell(), c.end_position);
    }
}

// at_end() turns true with the read that meets the end of the text, as feof() did: with a last
// line that has no line end, but not yet with one that has.
TEST(TextReader, AtEndComesWithTheReadThatMeetsTheEnd) {
    TempDir dir;
    TextLine line;
    TextReader reader;

    write_file(dir / "A.TXT", "one\r\ntwo");
    ASSERT_TRUE(reader.open(dir / "A.TXT"));
    ASSERT_EQ(reader.read_line(line, 99), ReadStatus::Line);
    EXPECT_FALSE(reader.at_end());
    ASSERT_EQ(reader.read_line(line, 99), ReadStatus::Line);
    EXPECT_EQ(line.text, "two");
    EXPECT_TRUE(reader.at_end());

    write_file(dir / "B.TXT", "one\r\n");
    ASSERT_TRUE(reader.open(dir / "B.TXT"));
    ASSERT_EQ(reader.read_line(line, 99), ReadStatus::Line);
    EXPECT_FALSE(reader.at_end());
    EXPECT_EQ(reader.read_line(line, 99), ReadStatus::End);
    EXPECT_TRUE(reader.at_end());
}

// Lines of 4094 characters and CR LF, laid so that every CR is the last byte of a 4 KiB block
// and its LF the first of the next: wherever the reader's buffer ends, some CR is its last byte.
std::string crlf_on_block_boundaries(std::size_t size) {
    std::string data(4095, 'a');
    data += "\r\n";
    for (char c = 'b'; data.size() < size; c = c == 'z' ? 'b' : static_cast<char>(c + 1)) {
        data += std::string(4094, c);
        data += "\r\n";
    }
    return data;
}

// Lines of random length (some longer than a piece) with random line ends.
std::string random_text(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(0, 300);
    std::uniform_int_distribution<int> letter('A', 'Z');
    std::uniform_int_distribution<int> ending(0, 5);
    static const char* const ends[] = {"\r\n", "\n", "\r", "\r\n", "\r\r\n", "\r\r"};
    std::string data;
    while (data.size() < size) {
        for (int n = length(random); n > 0; --n)
            data += static_cast<char>(letter(random));
        data += ends[ending(random)];
    }
    return data;
}

// Runs of CRs from one to some hundred thousand long, an LF behind most of them, between short
// lines: runs that reach over the reader's refills, followed by an LF there or not.
std::string cr_runs(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string data;
    while (data.size() < size) {
        for (int n = percent(random); n > 0; --n)
            data += static_cast<char>('a' + n % 26);
        const int kind = percent(random);
        const std::size_t run = kind < 60   ? 1 + static_cast<std::size_t>(kind % 3)
                                : kind < 97 ? 1 + random() % 400
                                            : 1 + random() % 150000;
        data.append(run, '\r');
        if (percent(random) < 60)
            data += '\n';
    }
    return data;
}

struct LargeFile {
    const char* what;
    std::string data;
};

// Files larger than the reader's buffer, so that it refills and compacts many times.
TEST(TextReader, LargeFilesMatchTheLineRulesAcrossRefills) {
    TempDir dir;
    const LargeFile files[] = {
        {"CR LF on block boundaries", crlf_on_block_boundaries(3u << 20)},
        {"random line ends", random_text(3u << 20, 7)},
        {"runs of CRs", cr_runs(1u << 20, 8)},
    };
    for (const LargeFile& file : files) {
        write_file(dir / "BIG.TXT", file.data);
        for (const std::size_t max_chars : {std::size_t{99}, std::size_t{254}, std::size_t{4094},
                                            std::size_t{4095}, std::size_t{5000}}) {
            SCOPED_TRACE(std::string(file.what) + ", max " + std::to_string(max_chars));
            TextReader reader;
            ASSERT_TRUE(reader.open(dir / "BIG.TXT"));
            ReadStatus last{};
            const std::vector<Line> lines = read_all(reader, max_chars, last);
            EXPECT_EQ(last, ReadStatus::End);
            EXPECT_EQ(reader.tell(), file.data.size());
            const std::vector<Line> expected = reference_lines(file.data, max_chars);
            ASSERT_EQ(lines.size(), expected.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                ASSERT_EQ(lines[i], expected[i]) << "line " << i;
            }
        }
    }
}

// Passing over lines stops where read_line can go on, also when a CR is the last byte read so
// far and its LF not read yet.
TEST(TextReader, PassingOverLinesLeavesTheReaderOnALineStart) {
    TempDir dir;
    const LargeFile files[] = {
        {"CR LF on block boundaries", crlf_on_block_boundaries(3u << 20)},
        {"random line ends", random_text(3u << 20, 9)},
        {"runs of CRs", cr_runs(1u << 20, 10)},
    };
    for (const LargeFile& file : files) {
        SCOPED_TRACE(file.what);
        write_file(dir / "BIG.TXT", file.data);
        const std::vector<Line> expected = reference_lines(file.data, 5000);
        std::map<std::uint64_t, Line> by_start;
        for (const Line& line : expected)
            by_start.emplace(line.start, line);
        TextReader reader;
        ASSERT_TRUE(reader.open(dir / "BIG.TXT"));
        TextLine line;
        std::size_t lines_read = 0;
        for (;;) {
            reader.pass_lines_without('[', 0, 5000);
            if (reader.read_line(line, 5000) != ReadStatus::Line)
                break;
            ++lines_read;
            const auto found = by_start.find(line.start);
            ASSERT_NE(found, by_start.end()) << copy_of(line);
            ASSERT_EQ(copy_of(line), found->second);
        }
        EXPECT_EQ(reader.tell(), file.data.size());
        EXPECT_LT(lines_read, expected.size() / 2) << "most lines are passed over";
    }
}

// A run of millions of CRs that no LF follows is millions of line ends, each read without
// looking along the run again; passed over as well as read.
TEST(TextReader, AVeryLongRunOfCRsIsLookedAtOnce) {
    TempDir dir;
    const std::size_t run = std::size_t{4} << 20;
    std::string data = "a" + std::string(run, '\r') + "b\r\r\n";
    write_file(dir / "CR.TXT", data);
    for (const bool pass : {false, true}) {
        SCOPED_TRACE(pass ? "passed over" : "read");
        TextReader reader;
        ASSERT_TRUE(reader.open(dir / "CR.TXT"));
        TextLine line;
        std::size_t lines = 0;
        std::string last;
        for (;;) {
            if (pass)
                reader.pass_lines_without('b', 0, 99);
            if (reader.read_line(line, 99) != ReadStatus::Line)
                break;
            ++lines;
            last = line.raw;
        }
        EXPECT_EQ(reader.tell(), data.size());
        EXPECT_EQ(last, "b\r\r\n");
        EXPECT_EQ(lines, pass ? 2u : run + 1);
    }
}

// A line as a read right after a seek to its start gives it: a seek is taken to be at a line
// start, so even a later piece of a long line does not continue one then.
Line read_after_seek(Line line) {
    line.continues = false;
    return line;
}

TEST(TextReader, SeekBackRereadsTheSameLine) {
    TempDir dir;
    const std::string data = random_text(3u << 20, 11);
    write_file(dir / "BIG.TXT", data);
    TextReader reader;
    ASSERT_TRUE(reader.open(dir / "BIG.TXT"));
    ReadStatus last{};
    const std::vector<Line> lines = read_all(reader, 99, last);
    ASSERT_GT(lines.size(), 1000u);

    for (const std::size_t i :
         {lines.size() / 2, std::size_t{3}, lines.size() - 1, std::size_t{0}}) {
        SCOPED_TRACE("line " + std::to_string(i));
        ASSERT_TRUE(reader.seek(lines[i].start));
        EXPECT_FALSE(reader.at_end());
        EXPECT_EQ(reader.tell(), lines[i].start);
        TextLine line;
        ASSERT_EQ(reader.read_line(line, 99), ReadStatus::Line);
        EXPECT_EQ(copy_of(line), read_after_seek(lines[i]));
        if (i + 1 < lines.size()) {
            ASSERT_EQ(reader.read_line(line, 99), ReadStatus::Line);
            EXPECT_EQ(copy_of(line), lines[i + 1]);
        }
    }
}

TEST(TextReader, SteppingBackwardsLineByLineReadsEveryLine) {
    TempDir dir;
    const std::string data = random_text(3u << 20, 5);
    write_file(dir / "BIG.TXT", data);
    TextReader reader;
    ASSERT_TRUE(reader.open(dir / "BIG.TXT"));
    ReadStatus last{};
    const std::vector<Line> lines = read_all(reader, 99, last);
    TextLine line;
    for (std::size_t i = lines.size(); i-- > 0;) {
        ASSERT_TRUE(reader.seek(lines[i].start));
        ASSERT_EQ(reader.read_line(line, 99), ReadStatus::Line) << "line " << i;
        ASSERT_EQ(copy_of(line), read_after_seek(lines[i])) << "line " << i;
    }
    ASSERT_TRUE(reader.seek(data.size() + 10));
    EXPECT_EQ(reader.read_line(line, 99), ReadStatus::End);
}

// One read by the line rules, from any position: the line, or nothing at the end of the text;
// `at_end` as the reader reports it after that read. `continues` says whether the read before
// it delivered an earlier piece of the same line, and becomes what it says for the next read.
std::optional<Line> model_read(const std::string& data, std::size_t pos, std::size_t max_chars,
                               bool& at_end, bool& continues) {
    const auto stops = [](char c) { return c == '\n' || c == '\r' || c == '\x1a'; };
    pos = std::min(pos, data.size());
    if (pos == data.size() || data[pos] == '\x1a') {
        at_end = true;
        return std::nullopt;
    }
    const std::size_t start = pos;
    while (pos < data.size() && pos - start < max_chars && !stops(data[pos]))
        ++pos;
    const std::size_t chars = pos - start;
    std::size_t lone_until = 0;
    const std::size_t end = model_line_end(data, pos, lone_until);
    const bool has_end = end > 0;
    pos += end;
    at_end = !has_end && (pos == data.size() || data[pos] == '\x1a');
    const Line line{
        data.substr(start, chars), data.substr(start, pos - start), has_end, start, pos, continues};
    continues = !has_end && !at_end;
    return line;
}

// Text of random lines: random lengths (some beyond every piece size), every kind of line end
// (runs of CRs, some of them longer than a small reader's block, included), now and then a
// Ctrl-Z, and '[' often at the start of a line.
std::string random_catalog_text(std::size_t size, std::mt19937& random) {
    std::uniform_int_distribution<int> length(0, 140);
    std::uniform_int_distribution<int> percent(0, 99);
    static const char* const ends[] = {"\r\n", "\n", "\r", "\r\n", "\n\r", "\r\r\n", "\r\r"};
    std::string data;
    while (data.size() < size) {
        if (percent(random) < 30)
            data += '[';
        for (int n = length(random); n > 0; --n)
            data += percent(random) < 3 ? '[' : static_cast<char>('a' + percent(random) % 26);
        data += ends[percent(random) % std::size(ends)];
        if (percent(random) == 0) {
            data.append(1 + static_cast<std::size_t>(percent(random)) * 9, '\r');
            if (percent(random) < 50)
                data += '\n';
        }
        if (percent(random) == 0)
            data += '\x1a';
    }
    return data;
}

// The reader against the model under random piece sizes, seeks and forward starts (to any byte,
// between CR and LF and beyond the end included) and passes over lines without a mark, across
// many refills; every other file through a shared descriptor with a small block.
TEST(TextReader, RandomReadsSeeksAndPassesMatchTheModel) {
    TempDir dir;
    std::mt19937 random(17);
    const std::size_t kPieces[] = {1, 2, 3, 5, 63, 64, 65, 99, 100, 254, 5000};
    for (int file = 0; file < 4; ++file) {
        const std::string data = random_catalog_text(600u << 10, random);
        write_file(dir / "R.TXT", data);
        const bool shared = file % 2 == 1;
        TextReader reader(shared ? 300 : std::size_t{1} << 17);
        const Descriptor descriptor(shared ? ::open((dir / "R.TXT").c_str(), O_RDONLY) : -1);
        if (shared) {
            reader.share(descriptor.get());
        } else {
            ASSERT_TRUE(reader.open(dir / "R.TXT"));
        }
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<std::size_t> offset(0, data.size() + 10);
        bool continues = false; // the next read continues a line, by the model
        for (int step = 0; step < 40000; ++step) {
            const std::size_t max_chars = kPieces[percent(random) % std::size(kPieces)];
            const std::uint64_t before = reader.tell();
            SCOPED_TRACE("file " + std::to_string(file) + ", step " + std::to_string(step) +
                         " at " + std::to_string(before) + ", max " + std::to_string(max_chars));
            const int what = percent(random);
            if (what < 3) {
                const std::size_t to = offset(random);
                ASSERT_TRUE(what < 2 ? reader.seek(to) : reader.start_at(to));
                ASSERT_EQ(reader.tell(), to);
                ASSERT_FALSE(reader.at_end());
                continues = false;
            } else if (what < 20) {
                const std::size_t column = static_cast<std::size_t>(percent(random) % 3);
                const std::string_view passed = reader.pass_lines_without('[', column, max_chars);
                // The bytes passed over are handed back as they are in the file.
                ASSERT_EQ(passed, std::string_view(data).substr(before, reader.tell() - before));
                // What went is what reads would have delivered, none of it a line (not a later
                // piece of one) with the mark at the column, and it ends at a line start.
                std::size_t pos = before;
                while (pos < reader.tell()) {
                    bool at_end = false;
                    const bool piece = continues;
                    const std::optional<Line> line =
                        model_read(data, pos, max_chars, at_end, continues);
                    ASSERT_TRUE(line.has_value());
                    ASSERT_FALSE(at_end) << *line;
                    ASSERT_FALSE(!piece && line->text.size() > column && line->text[column] == '[')
                        << *line;
                    pos = line->next;
                }
                ASSERT_EQ(pos, reader.tell());
                if (reader.tell() != before) {
                    ASSERT_FALSE(continues) << "stopped inside a line";
                }
            } else {
                bool at_end = false;
                const std::optional<Line> expected =
                    model_read(data, before, max_chars, at_end, continues);
                TextLine line;
                const ReadStatus status = reader.read_line(line, max_chars);
                if (!expected) {
                    ASSERT_EQ(status, ReadStatus::End);
                } else {
                    ASSERT_EQ(status, ReadStatus::Line);
                    ASSERT_EQ(copy_of(line), *expected);
                }
                ASSERT_EQ(reader.at_end(), at_end);
                if (at_end && percent(random) < 50) {
                    ASSERT_TRUE(reader.seek(offset(random)));
                    continues = false;
                }
            }
        }
        reader.close();
        if (shared) {
            EXPECT_NE(::fcntl(descriptor.get(), F_GETFD), -1) << "a shared descriptor stays open";
        }
    }
}

TEST(TextReader, OpensByDosNameAndRefusesWhatIsNoFile) {
    TempDir dir;
    write_file(dir / "Lib5.Cat", "entry\r\n");
    test::ScopedCwd cwd(dir.path());
    TextReader reader;
    ASSERT_TRUE(reader.open("LIB5.CAT"));
    TextLine line;
    ASSERT_EQ(reader.read_line(line, 99), ReadStatus::Line);
    EXPECT_EQ(line.text, "entry");

    EXPECT_FALSE(reader.open("MISSING.CAT"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(reader.is_open());
    std::filesystem::create_directory(dir / "SUB");
    EXPECT_FALSE(reader.open("SUB"));
    EXPECT_EQ(reader.read_line(line, 99), ReadStatus::Error);
}

// A catalog is opened only when it is a regular file (a link to one included); a FIFO is
// refused without waiting for a writer, a device without reading it, and a directory or a
// missing file fails to open.
TEST(TextReader, OpensOnlyRegularFilesAsCatalogs) {
    TempDir dir;
    write_file(dir / "LIB.CAT", "entry\r\n");
    std::filesystem::create_symlink(dir / "LIB.CAT", dir / "LINK.CAT");
    std::filesystem::create_directory(dir / "SUB");
    ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0600), 0);
    using Result = TextReader::OpenResult;
    struct Case {
        std::string name;
        Result result;
    };
    const Case cases[] = {
        {dir / "LIB.CAT", Result::Opened},  {dir / "LINK.CAT", Result::Opened},
        {dir / "PIPE", Result::NotRegular}, {"/dev/zero", Result::NotRegular},
        {dir / "SUB", Result::Failed},      {dir / "MISSING.CAT", Result::Failed},
    };
    for (const Case& c : cases) {
        TextReader reader;
        EXPECT_EQ(reader.open_regular(c.name), c.result) << c.name;
        EXPECT_EQ(reader.is_open(), c.result == Result::Opened) << c.name;
    }
    TextReader reader;
    ASSERT_EQ(reader.open_regular(dir / "LIB.CAT"), Result::Opened);
    TextLine line;
    ASSERT_EQ(reader.read_line(line, 99), ReadStatus::Line);
    EXPECT_EQ(line.text, "entry");
}

TEST(TextReader, ReadFailureIsAnError) {
    // Reading the start of a process's own memory map fails with EIO.
    TextReader reader;
    ASSERT_TRUE(reader.open("/proc/self/mem"));
    TextLine line;
    EXPECT_EQ(reader.read_line(line, 99), ReadStatus::Error);
}

TEST(TextReader, MovedReaderGoesOnWhereItStood) {
    TempDir dir;
    write_file(dir / "T.TXT", "one\ntwo\nthree\n");
    TextReader first;
    ASSERT_TRUE(first.open(dir / "T.TXT"));
    TextLine line;
    ASSERT_EQ(first.read_line(line, 99), ReadStatus::Line);

    TextReader second(std::move(first));
    EXPECT_FALSE(first.is_open()); // NOLINT(bugprone-use-after-move): moved-from state is defined
    ASSERT_EQ(second.read_line(line, 99), ReadStatus::Line);
    EXPECT_EQ(line.text, "two");

    TextReader third;
    third = std::move(second);
    EXPECT_FALSE(second.is_open()); // NOLINT(bugprone-use-after-move)
    ASSERT_EQ(third.read_line(line, 99), ReadStatus::Line);
    EXPECT_EQ(line.text, "three");
    EXPECT_EQ(line.start, 8u);
}

} // namespace
} // namespace tarv::platform
