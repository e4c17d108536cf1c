// recseq end to end: the built program on files in a scratch directory, with TEMP and RECSEQMEM
// set per test.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "recseq/key_order.hpp"
#include "recseq/usage.hpp"
#include "support/ordinary_user.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace tarv::recseq::test {
namespace {

namespace fs = std::filesystem;
using tarv::test::Child;
using tarv::test::entry_names;
using tarv::test::ProgramResult;
using tarv::test::read_file;
using tarv::test::TempDir;
using tarv::test::write_file;

const std::string kRecseq = std::string(TARV_BIN_DIR) + "/recseq";
// The same sorter without the floor under RECSEQMEM: small files sorted through windows of a
// few records reach the runs and their merges.
const std::string kSmallWindows = TARV_SMALL_WINDOW_SORTER;

const std::string kUsage = usage_text();
const std::string kUnsorted = "BB3\r\nAA2\r\nCC1\r\n";
const std::string kSortedByName = "AA2\r\nBB3\r\nCC1\r\n";

// The record count of a closing summary line, or -1 when `out` is not one.
long summary_count(const std::string& out) {
    const std::string head = "\nSorted ";
    const std::string middle = " records in 0 minutes and ";
    const std::string tail = " seconds.\n";
    if (out.rfind(head, 0) != 0 || out.size() < head.size() + tail.size())
        return -1;
    if (out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
        return -1;
    const std::size_t at = out.find(middle);
    if (at == std::string::npos)
        return -1;
    const std::string count = out.substr(head.size(), at - head.size());
    const std::string seconds =
        out.substr(at + middle.size(), out.size() - tail.size() - at - middle.size());
    auto digits = [](const std::string& t) {
        return !t.empty() &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(count) || !digits(seconds))
        return -1;
    return std::stol(count);
}

// The sorter's environment in a test: no TEMP, RECSEQMEM or RECSEQTHREADS of the machine's,
// `env` on top.
std::map<std::string, std::string> recseq_env(const std::map<std::string, std::string>& env) {
    std::map<std::string, std::string> vars{{"TEMP", ""},
                                            {"RECSEQMEM", ""},
                                            {"RECSEQTHREADS", ""},
                                            {"ASAN_OPTIONS", "allocator_may_return_null=1"}};
    for (const auto& [key, value] : env)
        vars[key] = value;
    return vars;
}

class RecseqRun : public ::testing::Test {
protected:
    TempDir dir;
    std::string at(const std::string& name) const { return dir / name; }
    ProgramResult run(const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env = {},
                      const std::string& stdout_file = {}) {
        return tarv::test::run_program(kRecseq, args, dir.path(), recseq_env(env), stdout_file);
    }
    ProgramResult run_small_windows(const std::vector<std::string>& args,
                                    const std::map<std::string, std::string>& env) {
        return tarv::test::run_program(kSmallWindows, args, dir.path(), recseq_env(env));
    }
};

struct CommandLineCase {
    std::vector<std::string> args;
    std::string out;
};

TEST_F(RecseqRun, CommandLineErrorsPrintUsageAndTouchNothing) {
    const CommandLineCase cases[] = {
        {{}, kUsage},
        {{"DATA.TXT", "60", "1-1", "2-2", "3-3", "4-4", "/Q", "6-6"},
         "Too many parameters.\n" + kUsage},
        {{"DATA.TXT", "1-6"}, kUsage},
        {{"DATA.TXT", "1-6", "1-1", "2-2", "3-3", "4-4", "5-5", "6-6"}, kUsage},
        {{"DATA.TXT", "0"}, kUsage},
        {{"DATA.TXT", "1025"}, kUsage},
        {{"DATA.TXT", "abc"}, kUsage},
        {{"DATA.TXT", ""}, kUsage},
        {{"DATA.TXT", "60", "12345678901"}, "Parameter '12345678901' too long." + kUsage},
        {{"DATA.TXT", "60", "5-3", "1-12345678A"}, "Parameter '1-12345678A' too long." + kUsage},
        {{"DATA.TXT", "60", "5-3"}, "Invlaid start/end 5-3 - record size = 63\n" + kUsage},
        {{"DATA.TXT", "60", "1-64"}, "Invlaid start/end 1-64 - record size = 63\n" + kUsage},
        {{"DATA.TXT", "60", "1-6", "5-"}, "Invlaid start/end 5-0 - record size = 63\n" + kUsage},
        {{"NOSUCH.TXT", "60", "0-1"}, "Invlaid start/end 0-1 - record size = 63\n" + kUsage},
    };
    write_file(at("data.txt"), kUnsorted);
    for (const CommandLineCase& c : cases) {
        const ProgramResult r = run(c.args);
        EXPECT_EQ(r.status, 1) << testing::PrintToString(c.args);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data.txt"});
    EXPECT_EQ(read_file(at("data.txt")), kUnsorted);
}

TEST_F(RecseqRun, QuietSwitchInAnySpellingSilencesTheSummaryOnly) {
    for (const char* quiet : {"/Q", "q", "/q", "-Q", "XQ"}) {
        write_file(at("data.txt"), kUnsorted);
        const ProgramResult r = run({"data.txt", "60", "1-2", quiet});
        EXPECT_EQ(r.status, 0) << quiet;
        EXPECT_EQ(r.out, "") << quiet;
        EXPECT_EQ(read_file(at("data.txt")), kSortedByName) << quiet;
    }
    write_file(at("data.txt"), kUnsorted);
    const ProgramResult loud = run({"data.txt", "60", "1-2"});
    EXPECT_EQ(summary_count(loud.out), 3) << loud.out;
}

TEST_F(RecseqRun, DefaultKeyCoversShortestRecordWithItsLineEnd) {
    // The key is 1-4: the CR of AB sorts before the C of ABC.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"data.txt", "60"}, std::vector<std::string>{"data.txt"}}) {
        write_file(at("data.txt"), "AB\r\nABC\r\nAA\r\n");
        std::remove(at("DATA.BAK").c_str());
        const ProgramResult r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(summary_count(r.out), 3) << r.out;
        EXPECT_EQ(read_file(at("data.txt")), "AA\r\nAB\r\nABC\r\n");
        EXPECT_EQ(read_file(at("DATA.BAK")), "AB\r\nABC\r\nAA\r\n");
    }
}

TEST_F(RecseqRun, DescendingKeyThenAscendingKey) {
    write_file(at("data.txt"), "1 b\r\n2 a\r\n1 a\r\n2 b\r\n3 z\r\n");
    const ProgramResult r = run({"data.txt", "60", "1-1D", "3-3A", "/Q"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(at("data.txt")), "3 z\r\n2 a\r\n2 b\r\n1 a\r\n1 b\r\n");
}

TEST_F(RecseqRun, EqualKeysKeepInputOrderAndFifthKeyIsIgnored) {
    write_file(at("data.txt"), "B1\nA1\nB2\nA2\nB3\n");
    const ProgramResult r = run({"data.txt", "60", "1-1", "1-1", "1-1", "1-1", "9-1"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read_file(at("data.txt")), "A1\nA2\nB1\nB2\nB3\n");
}

TEST_F(RecseqRun, OneOrNoRecordsLeavesTheFileAlone) {
    for (const std::string& contents :
         {std::string(), std::string("only one\r\n"), std::string("no line end")}) {
        write_file(at("list.dat"), contents);
        const ProgramResult r = run({"list.dat", "60"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "LIST.DAT has one or no records\nNo sort performed\n");
        EXPECT_EQ(read_file(at("list.dat")), contents);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"LIST.BAK", "list.dat"}));
    }
}

TEST_F(RecseqRun, BackupBesideInputAndNoScratchLeftWithoutExtension) {
    fs::create_directory(at("my.dir"));
    write_file(at("my.dir/list"), kUnsorted);
    const ProgramResult r = run({"my.dir/list", "60", "1-2", "/Q"}, {{"TEMP", ""}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(read_file(at("my.dir/list")), kSortedByName);
    EXPECT_EQ(read_file(at("my.dir/LIST.BAK")), kUnsorted);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"my.dir"});
    EXPECT_EQ(entry_names(at("my.dir")), (std::vector<std::string>{"LIST.BAK", "list"}));
}

// The temporary file's name shows where it is made: a directory in its place refuses it.
TEST_F(RecseqRun, TemporaryFileNameWithAndWithoutTemp) {
    fs::create_directory(at("tmp"));
    struct Case {
        std::string temp_env;
        std::string blocker;
        std::string shown;
    };
    const Case cases[] = {
        {"", "LIST.$$$", "LIST.$$$"},
        {at("tmp") + "/", "tmp/LIST.$$$", at("tmp") + "/LIST.$$$"},
        {at("tmp"), "tmp/LIST.$$$", at("tmp") + "/LIST.$$$"},
    };
    for (const Case& c : cases) {
        write_file(at("list.dat"), kUnsorted);
        fs::create_directory(at(c.blocker));
        const ProgramResult r = run({"list.dat", "60", "1-2"}, {{"TEMP", c.temp_env}});
        EXPECT_EQ(r.status, 8) << c.shown;
        EXPECT_EQ(r.out, "\n" + c.shown + " could not be opened for output.\n\n");
        EXPECT_EQ(read_file(at("list.dat")), kUnsorted);
        EXPECT_TRUE(fs::is_directory(at(c.blocker)));
        fs::remove(at(c.blocker));
    }
    // Without the blocker the sort runs with the temporary file in TEMP and removes it.
    write_file(at("list.dat"), kUnsorted);
    const ProgramResult r = run({"list.dat", "60", "1-2", "/Q"}, {{"TEMP", at("tmp")}});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::is_empty(at("tmp")));
}

TEST_F(RecseqRun, TempDirectoryThatCannotBeWritten) {
    write_file(at("plain"), "not a directory");
    write_file(at("data.txt"), kUnsorted);
    const std::string temp = at("plain") + "/sub";
    const ProgramResult r = run({"data.txt", "60", "1-2"}, {{"TEMP", temp}});
    EXPECT_EQ(r.status, 8);
    EXPECT_EQ(r.out, "\n" + temp + "/DATA.$$$ could not be opened for output.\n\n");
    EXPECT_EQ(read_file(at("data.txt")), kUnsorted);
    EXPECT_EQ(read_file(at("DATA.BAK")), kUnsorted);
}

TEST_F(RecseqRun, InputThatCannotBeRead) {
    fs::create_directory(at("folder.txt"));
    ASSERT_EQ(::mkfifo(at("pipe.txt").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"missing.txt", "60", "1-2"}, "\nMISSING.TXT not found.\n\n"},
        {{"missing.txt", "60"}, "\nmissing.txt not found.\n\n"}, // the default key reads it first
        {{"folder.txt", "60", "1-2"}, "\nFOLDER.TXT not found.\n\n"},
        {{"folder.txt"}, "\nfolder.txt not found.\n\n"},
        // A FIFO is refused before it is opened, which would wait for a writer.
        {{"pipe.txt", "60", "1-2"}, "\nPIPE.TXT is not a regular file.\n\n"},
        {{"pipe.txt"}, "\nPIPE.TXT is not a regular file.\n\n"},
    };
    for (const Case& c : cases) {
        const ProgramResult r = run(c.args);
        EXPECT_EQ(r.status, 4) << c.out;
        EXPECT_EQ(r.out, c.out);
    }
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"folder.txt", "pipe.txt"}));
}

// An input whose backup or temporary name is itself must not be emptied or deleted.
TEST_F(RecseqRun, InputNamedLikeItsBackupOrTemporaryFile) {
    write_file(at("data.bak"), kUnsorted);
    ProgramResult r = run({"data.bak", "60", "1-2"});
    EXPECT_EQ(r.status, 8);
    EXPECT_EQ(r.out, "\nDATA.BAK could not be opened for output.\n\n");
    EXPECT_EQ(read_file(at("data.bak")), kUnsorted);

    write_file(at("data.$$$"), kUnsorted);
    r = run({"data.$$$", "60", "1-2"});
    EXPECT_EQ(r.status, 8);
    EXPECT_EQ(r.out, "\nDATA.$$$ could not be opened for output.\n\n");
    EXPECT_EQ(read_file(at("data.$$$")), kUnsorted);
}

TEST_F(RecseqRun, WindowThatCannotBeAllocated) {
    write_file(at("data.txt"), kUnsorted);
    const ProgramResult r = run({"data.txt", "64", "1-2"}, {{"RECSEQMEM", "100000000G"}});
    const std::uint64_t bytes = ((100000000ull << 30) / 67 - 10) * 67;
    EXPECT_EQ(r.status, 16);
    EXPECT_EQ(r.out, "Unable to allocate " + std::to_string(bytes) + " bytes of memory.\n");
    EXPECT_EQ(read_file(at("data.txt")), kUnsorted);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"DATA.BAK", "data.txt"}));
}

TEST_F(RecseqRun, RecordWithoutLineEndGetsOneUnlessLast) {
    struct Case {
        std::string before;
        std::string after;
    };
    const Case cases[] = {
        {"B\r\nA", "A\r\nB\r\n"},
        {"A\r\nB", "A\r\nB"},
        {"C\nB\nA", "A\nB\nC\n"},
        {"ZZZZZZZZZ\r\nAAAAAAAAAAA", "AAAAAAAAAAA\r\nZZZZZZZZZ\r\n"}, // longer than recl 5
    };
    for (const Case& c : cases) {
        write_file(at("data.txt"), c.before);
        ASSERT_EQ(run({"data.txt", "5", "1-1", "/Q"}).status, 0);
        EXPECT_EQ(read_file(at("data.txt")), c.after);
    }
}

TEST_F(RecseqRun, KeepsPermissionsAndFollowsSymbolicLink) {
    write_file(at("real.txt"), kUnsorted);
    ::chmod(at("real.txt").c_str(), 0640);
    fs::create_symlink("real.txt", at("link.txt"));
    const ProgramResult r = run({"link.txt", "60", "1-2", "/Q"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::is_symlink(at("link.txt")));
    EXPECT_EQ(read_file(at("real.txt")), kSortedByName);
    EXPECT_EQ(fs::status(at("real.txt")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A file the user may not write is refused though its directory could be written: it is not
// replaced (which a rename in that directory would allow) and no backup is made.
TEST_F(RecseqRun, FileTheUserMayNotWriteIsRefused) {
    if (!tarv::test::ordinary_user_runs_programs())
        GTEST_SKIP() << "the programs lie where an ordinary user cannot run them";
    write_file(at("data.txt"), kUnsorted);
    ::chmod(at("data.txt").c_str(), 0444);
    EXPECT_TRUE(tarv::test::as_ordinary_user(dir.path(), [&] {
        const ProgramResult r = run({"data.txt", "60", "1-2"});
        return r.status == 8 && r.out == "\nDATA.TXT could not be opened for output.\n\n";
    }));
    EXPECT_EQ(read_file(at("data.txt")), kUnsorted);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data.txt"});
}

// ---- files larger than the window ---------------------------------------------------------

// Index-like records of 60 characters and CR LF with few distinct keys, so many records tie;
// every tenth record is short, so keys reach past its end.
std::vector<std::string> make_records(std::size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> records;
    for (std::size_t i = 0; i < count; ++i) {
        std::string r(60, ' ');
        for (int c = 0; c < 6; ++c)
            r[static_cast<std::size_t>(c)] = "ABC"[rng() % 3];
        r[21] = static_cast<char>('0' + rng() % 3);
        r[22] = static_cast<char>('0' + rng() % 2);
        for (int c = 41; c < 49; ++c)
            r[static_cast<std::size_t>(c)] = static_cast<char>('0' + rng() % 2);
        const std::string serial = std::to_string(i);
        r.replace(60 - serial.size(), serial.size(), serial);
        if (i % 10 == 3)
            r.resize(8 + rng() % 30);
        records.push_back(r + "\r\n");
    }
    return records;
}

std::string expected_sort(std::vector<std::string> records, const std::vector<SortKey>& keys) {
    const KeyOrder order(keys);
    std::stable_sort(
        records.begin(), records.end(),
        [&](const std::string& a, const std::string& b) { return order.compare(a, b) < 0; });
    std::string out;
    for (const auto& r : records)
        out += r;
    return out;
}

std::string joined(const std::vector<std::string>& records) {
    std::string out;
    for (const auto& r : records)
        out += r;
    return out;
}

// A line longer than the record length is one record: `recseq FRUIT.TXT 5` on lines of 11
// characters sorts ten records on the default key (1-8, the slot size) and keeps every line whole.
TEST_F(RecseqRun, LinesLongerThanTheRecordLengthAreSortedWhole) {
    const std::vector<std::string> fruit = {
        "pear   0012", "apple  0007", "plum   0003", "fig    0101", "kiwi   0042",
        "apple  0001", "lime   0009", "date   0300", "grape  0005", "melon  0077"};
    std::vector<std::string> records;
    for (const std::string& line : fruit)
        records.push_back(line + "\r\n");
    write_file(at("fruit.txt"), joined(records));
    const ProgramResult r = run({"fruit.txt", "5"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(summary_count(r.out), 10) << r.out;
    EXPECT_EQ(read_file(at("fruit.txt")), expected_sort(records, {{0, 8, false}}));
}

// Long lines on the way through the window and the run files: in memory, and with a window of
// 1K, where a line of 2000 characters fills a window of its own, and lines longer than the two
// bytes of a run's length field need the long form.
TEST_F(RecseqRun, LongLinesSurviveTheDiskPath) {
    fs::create_directory(at("tmp"));
    std::vector<std::string> records;
    std::mt19937 rng(21);
    for (std::size_t i = 0; i < 4000; ++i) {
        std::string line(2, ' ');
        for (char& c : line)
            c = "ABC"[rng() % 3];
        std::size_t length = 11;
        if (i == 5)
            length = 70000;
        if (i == 1500)
            length = 2000;
        if (i == 3999)
            length = 200000;
        line += std::to_string(i);
        line.resize(length, static_cast<char>('a' + i % 26));
        records.push_back(line + "\r\n");
    }
    const std::string expected = expected_sort(records, {{0, 2, false}});
    for (const char* memory : {"", "1K"}) {
        write_file(at("lines.txt"), joined(records));
        const ProgramResult r = run_small_windows({"lines.txt", "5", "1-2"},
                                                  {{"TEMP", at("tmp")}, {"RECSEQMEM", memory}});
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(summary_count(r.out), 4000) << memory;
        EXPECT_TRUE(read_file(at("lines.txt")) == expected) << memory;
        EXPECT_TRUE(fs::is_empty(at("tmp"))) << memory;
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"LINES.BAK", "lines.txt", "tmp"}))
            << memory;
    }
}

TEST_F(RecseqRun, FileLargerThanTheWindowIsSortedStably) {
    fs::create_directory(at("tmp"));
    const std::vector<SortKey> keys = {
        {21, 2, false}, {41, 8, true}, {0, 6, false}, {50, 17, false}};
    struct Case {
        const char* memory;
        std::size_t records;
    };
    // 64K: several runs merged at once. 1K: windows of two records, merged over many levels.
    for (const Case& c : {Case{"64K", 20000}, Case{"1K", 3000}}) {
        const auto records = make_records(c.records, 5);
        write_file(at("index.idx"), joined(records));
        const ProgramResult r =
            run_small_windows({"index.idx", "64", "22-23A", "42-49D", "1-6", "51-67"},
                              {{"TEMP", at("tmp")}, {"RECSEQMEM", c.memory}});
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(summary_count(r.out), static_cast<long>(c.records)) << r.out;
        EXPECT_TRUE(read_file(at("index.idx")) == expected_sort(records, keys)) << c.memory;
        EXPECT_TRUE(read_file(at("INDEX.BAK")) == joined(records));
        EXPECT_TRUE(fs::is_empty(at("tmp")));
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"INDEX.BAK", "index.idx", "tmp"}));
    }
}

// One thread and several sort alike: in memory, and through runs with a window smaller than
// the file (several threads then read the next window while one is sorted). The last line has
// no line end, and many records tie.
TEST_F(RecseqRun, SeveralThreadsSortAsOneDoes) {
    fs::create_directory(at("tmp"));
    auto records = make_records(200000, 12); // 12 MB
    records.back().resize(records.back().size() - 2);
    const std::vector<SortKey> keys = {{21, 2, false}, {41, 8, true}, {0, 6, false}};
    const KeyOrder order(keys);
    auto sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const std::string& a, const std::string& b) {
        return order.compare(a, b) < 0;
    });
    std::string expected;
    for (const std::string& r : sorted)
        expected += r.back() == '\n' || &r == &sorted.back() ? r : r + "\r\n";

    for (const char* memory : {"", "6M"}) {
        for (const char* threads : {"1", "4"}) {
            write_file(at("index.idx"), joined(records));
            const ProgramResult r = run_small_windows(
                {"index.idx", "64", "22-23A", "42-49D", "1-6", "/Q"},
                {{"TEMP", at("tmp")}, {"RECSEQMEM", memory}, {"RECSEQTHREADS", threads}});
            ASSERT_EQ(r.status, 0) << r.out;
            EXPECT_TRUE(read_file(at("index.idx")) == expected) << memory << " " << threads;
            EXPECT_TRUE(fs::is_empty(at("tmp")));
        }
    }
}

TEST_F(RecseqRun, DefaultKeyOnFileLargerThanTheWindow) {
    auto records = make_records(5000, 9);
    for (auto& r : records) { // the shortest record is 40 characters with its line end
        if (r.size() < 40)
            r.insert(r.size() - 2, 40 - r.size(), 'x');
    }
    write_file(at("index.idx"), joined(records));
    const ProgramResult r = run_small_windows({"index.idx", "64", "/Q"}, {{"RECSEQMEM", "16K"}});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(read_file(at("index.idx")) == expected_sort(records, {{0, 40, false}}));
}

// However a signal lands, the input holds its old contents or the whole result, and no
// scratch file is left.
TEST_F(RecseqRun, TerminationBySignalLeavesNoScratchFiles) {
    fs::create_directory(at("tmp"));
    const auto records = make_records(100000, 3);
    const std::string before = joined(records);
    const std::vector<SortKey> keys = {{0, 6, false}};
    const std::string after = expected_sort(records, keys);
    for (int delay_ms : {5, 40, 120}) {
        write_file(at("index.idx"), before);
        Child child(kSmallWindows, {"index.idx", "64", "1-6", "/Q"}, dir.path(),
                    recseq_env({{"TEMP", at("tmp")}, {"RECSEQMEM", "32K"}}));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        child.kill(SIGTERM);
        const ProgramResult r = child.wait();
        EXPECT_TRUE(r.signal == SIGTERM || r.status == 0);
        const std::string now = read_file(at("index.idx"));
        EXPECT_TRUE(now == before || now == after) << delay_ms;
        EXPECT_TRUE(fs::is_empty(at("tmp"))) << delay_ms;
        for (const std::string& name : dir.names()) {
            EXPECT_TRUE(name == "index.idx" || name == "INDEX.BAK" || name == "tmp") << name;
        }
    }
}

// True when the program has a file open in `directory` other than those named: the sorted file
// it is writing.
bool writes_other_file(pid_t pid, const std::string& directory,
                       const std::vector<std::string>& known) {
    std::error_code error;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(fd.path(), error).string();
        if (error || target.rfind(directory + "/", 0) != 0)
            continue;
        const std::string name = target.substr(directory.size() + 1);
        if (name.find('/') != std::string::npos)
            continue; // in a directory below
        if (std::find(known.begin(), known.end(), name) == known.end())
            return true;
    }
    return false;
}

// A kill that no handler sees (SIGKILL) while the sorted file is being written leaves nothing
// beside the input: the new file has no name until it replaces the input.
TEST_F(RecseqRun, KillWhileWritingTheResultLeavesNoHiddenFile) {
    fs::create_directory(at("tmp"));
    const auto records = make_records(300000, 4);
    const std::string before = joined(records);
    write_file(at("index.idx"), before);
    Child child(kSmallWindows, {"index.idx", "64", "1-6", "/Q"}, dir.path(),
                recseq_env({{"TEMP", at("tmp")}, {"RECSEQMEM", "1M"}}));
    bool writing = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!writing && std::chrono::steady_clock::now() < deadline) {
        // The backup is written the same way and is in place before the sort begins.
        writing = fs::exists(at("INDEX.BAK")) &&
                  writes_other_file(child.pid(), dir.path(), {"index.idx", "INDEX.BAK"});
        if (!writing)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    child.kill(SIGKILL);
    const ProgramResult r = child.wait();
    ASSERT_TRUE(writing) << "the sort ended before it wrote its result: " << r.out;
    const std::string now = read_file(at("index.idx"));
    EXPECT_TRUE(now == before || now == expected_sort(records, {{0, 6, false}}));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"INDEX.BAK", "index.idx", "tmp"}));
}

// A disk too full for the backup, or for the sorted file: the input keeps its contents, and no
// half-written backup or hidden file stays behind.
TEST_F(RecseqRun, FullDiskLeavesTheInputAndNoPartialFiles) {
    const std::string data = joined(make_records(3000, 8)); // 186,000 bytes: 46 pages
    struct Case {
        std::size_t disk_bytes;
        std::string out;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {64 * 4096, "Error writing to DATA.BAK\n", {"data.txt"}},
        {100 * 4096, "Error writing to DATA.TXT\n", {"DATA.BAK", "data.txt"}},
    };
    for (const Case& c : cases) {
        tarv::test::SmallDisk disk(c.disk_bytes);
        if (!disk.mounted())
            GTEST_SKIP() << "no right to mount a small disk here";
        write_file(disk / "data.txt", data);
        const ProgramResult r = tarv::test::run_program(kRecseq, {"data.txt", "64", "1-6"},
                                                        disk.path(), recseq_env({}));
        EXPECT_EQ(r.status, 20) << c.out;
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(read_file(disk / "data.txt") == data) << c.out;
        EXPECT_EQ(disk.names(), c.left);
    }
}

// Messages that cannot be written (standard output on a full device) make no success.
TEST_F(RecseqRun, StandardOutputThatCannotBeWrittenIsAWriteFailure) {
    write_file(at("one.txt"), "one record\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string after; // D.TXT afterwards
    };
    const Case cases[] = {
        {{"d.txt", "60", "1-1"}, 20, kSortedByName},      // the summary
        {{"one.txt", "60"}, 20, kUnsorted},               // one or no records
        {{"d.txt", "60", "1-1", "/Q"}, 0, kSortedByName}, // nothing to write
        {{"d.txt", "60", "1-64"}, 1, kUnsorted},          // a failure keeps its own status
    };
    for (const Case& c : cases) {
        write_file(at("d.txt"), kUnsorted);
        const ProgramResult r = run(c.args, {}, "/dev/full");
        EXPECT_EQ(r.status, c.status) << testing::PrintToString(c.args);
        EXPECT_EQ(read_file(at("d.txt")), c.after) << testing::PrintToString(c.args);
    }
}

// A setting that is no number stops the sorter before it touches a file: the input stays, no
// backup or temporary is made. A budget below the floor is taken as the floor, silently.
TEST_F(RecseqRun, EnvironmentSettingsAreCheckedFirst) {
    fs::create_directory(at("tmp"));
    const std::string memory = "RECSEQMEM must be a number of bytes, with K, M or G: ";
    const std::string threads = "RECSEQTHREADS must be a whole number of at least 1: ";
    struct Case {
        const char* variable;
        const char* value;
        int status;
        std::string out;
    };
    const Case cases[] = {
        {"RECSEQMEM", "abc", 1, memory + "abc\n"},
        {"RECSEQMEM", "-5", 1, memory + "-5\n"},
        {"RECSEQMEM", "12X", 1, memory + "12X\n"},
        {"RECSEQMEM", " ", 1, memory + " \n"},
        {"RECSEQMEM", "99999999999G", 1, "RECSEQMEM is too large: 99999999999G\n"},
        {"RECSEQMEM", "0", 0, ""},
        {"RECSEQMEM", "1", 0, ""},
        {"RECSEQTHREADS", "abc", 1, threads + "abc\n"},
        {"RECSEQTHREADS", "-5", 1, threads + "-5\n"},
        {"RECSEQTHREADS", "0", 1, threads + "0\n"},
        {"RECSEQTHREADS", "12X", 1, threads + "12X\n"},
        {"RECSEQTHREADS", " ", 1, threads + " \n"},
        {"RECSEQTHREADS", "2", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        write_file(at("data.txt"), kUnsorted);
        fs::remove(at("DATA.BAK"));
        const ProgramResult r =
            run({"data.txt", "60", "1-2", "/Q"}, {{"TEMP", at("tmp")}, {c.variable, c.value}});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(read_file(at("data.txt")), c.status == 0 ? kSortedByName : kUnsorted);
        EXPECT_EQ(fs::exists(at("DATA.BAK")), c.status == 0);
        EXPECT_TRUE(fs::is_empty(at("tmp")));
    }
    // The command line is looked at before the environment.
    const ProgramResult r = run({"data.txt", "60", "5-3"}, {{"RECSEQMEM", "abc"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("Invlaid start/end", 0), 0u) << r.out;
}

// A tiny budget sorts as fast as the floor: a large file is not read through windows of a few
// records (which took minutes).
TEST_F(RecseqRun, TinyBudgetSortsThroughTheFloorsWindow) {
    fs::create_directory(at("tmp"));
    const auto records = make_records(20000, 5);
    write_file(at("index.idx"), joined(records));
    const ProgramResult r =
        run({"index.idx", "64", "1-6", "/Q"}, {{"TEMP", at("tmp")}, {"RECSEQMEM", "1"}});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(read_file(at("index.idx")) == expected_sort(records, {{0, 6, false}}));
    EXPECT_TRUE(fs::is_empty(at("tmp")));
}

// Past the file-size limit (ulimit -f) a write fails as on a full disk: the sorter reports it
// with its write-failure status instead of being ended by SIGXFSZ, the input keeps its contents,
// and no backup, temporary or hidden file is left.
TEST_F(RecseqRun, FileSizeLimitIsAWriteFailure) {
    fs::create_directory(at("tmp"));
    const std::string data = joined(make_records(3000, 8));
    struct Case {
        std::string input;
        std::uint64_t limit;
        std::string out;
        std::vector<std::string> left;
    };
    const Case cases[] = {
        // The backup does not fit.
        {data, 4096, "Error writing to DATA.BAK\n", {"data.txt", "tmp"}},
        // The backup fits, the sorted file does not: a last record without its line end gets
        // one when it lands first.
        {"B\r\nA", 5, "Error writing to DATA.TXT\n", {"DATA.BAK", "data.txt", "tmp"}},
    };
    for (const Case& c : cases) {
        for (const auto& name : dir.names()) {
            if (name != "tmp")
                fs::remove(at(name));
        }
        write_file(at("data.txt"), c.input);
        const ProgramResult r =
            tarv::test::run_program_with_file_limit(kRecseq, {"data.txt", "64", "1-1"}, dir.path(),
                                                    recseq_env({{"TEMP", at("tmp")}}), c.limit);
        EXPECT_EQ(r.signal, 0) << c.out;
        EXPECT_EQ(r.status, 20) << c.out;
        EXPECT_EQ(r.out, c.out);
        EXPECT_TRUE(read_file(at("data.txt")) == c.input) << c.out;
        EXPECT_EQ(dir.names(), c.left);
        EXPECT_TRUE(fs::is_empty(at("tmp")));
    }
}

} // namespace
} // namespace tarv::recseq::test
