// pullgen end to end: the built program on small catalogs in a temporary directory.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "support/ordinary_user.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

namespace tarv::test {
namespace {

const std::string kProgram = std::string(TARV_BIN_DIR) + "/pullgen";
const std::string kStandardTemplate = std::string(TARV_BIN_DIR) + "/TARVSTD.TPL";
// Every expected output except the usage text ends with this banner, leading newline included.
const std::string kBanner = "\nPULLGEN.EXE v1.0\n";

// Two header lines in the standard layout, then a title line.
std::string entry(const std::string& id, const std::string& lib, const std::string& name_cell,
                  const std::string& size, const std::string& count = "12",
                  const std::string& date = "07-Feb-93", const std::string& eol = "\r\n") {
    // Pads to width w: on the left when right is true, on the right otherwise; longer strings stay
    // as they are. For example, pad("3", 2, true) gives " 3", and "[70000,100]" (11 characters)
    // gets four spaces after it.
    auto pad = [](std::string s, std::size_t w, bool right) {
        while (s.size() < w)
            s = right ? " " + s : s + " ";
        return s;
    };
    // The first header line puts "Lib:" right after 15 padded columns, so the library's two
    // right-aligned characters land in columns 20 and 21. The second line carries the name cell,
    // then Bytes, Count and the date. A title line and a blank line close the entry.
    return pad("[" + id + "]", 15, false) + "Lib:" + pad(lib, 2, true) + eol +
           pad(name_cell, 14, false) + "  Bytes:" + pad(size, 7, true) +
           ", Count:" + pad(count, 5, true) + ", " + date + eol + "   Title: a file" + eol + eol;
}

// Builds the three summary lines pullgen prints; for example, counts(7, 4, 3) says 7 input, 4
// rejected, 3 output.
std::string counts(int found, int rejected, int written) {
    return std::to_string(found) + " records input.\n" + std::to_string(rejected) +
           " records rejected.\n" + std::to_string(written) + " records output.\n";
}

// Each test gets a fresh temporary directory, which is the working directory of every run unless
// the test gives another.
class PullgenProgram : public ::testing::Test {
protected:
    ProgramResult run(const std::vector<std::string>& args,
                      std::map<std::string, std::string> env = {}, const std::string& cwd = {},
                      const std::string& stdout_file = {}) {
        // PATH is narrowed to the system directories unless the test supplies its own. The
        // template search along PATH then sees only what the test intends.
        if (!env.count("PATH"))
            env["PATH"] = "/usr/bin:/bin";
        return run_program(kProgram, args, cwd.empty() ? dir.path() : cwd, env, stdout_file);
    }
    std::string in_dir(const std::string& name) const { return dir / name; }
    // The form in which pullgen names a file of the test directory.
    std::string shown(const std::string& name) const { return upper(dir / name); }

    TempDir dir;
};

// With no argument, only the usage text is printed, with status 4 and no banner after it, unlike
// every other run.
TEST_F(PullgenProgram, NoArgumentShowsUsageOnly) {
    const ProgramResult r = run({});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.out,
              "\nFormat: PULLGEN [path]sourcefile [path]destfile\n\n"
              "If destfile is not specified, the source path and filename are\n"
              "used with an extension of .DL.\n\n"
              "The desfile file name is always forced to .DL and does not have\n"
              "to be specified.\n");
}

TEST_F(PullgenProgram, ConvertsTheBundledSampleCatalog) {
    std::filesystem::copy_file(std::string(TARV_SOURCE_DIR) + "/data/SAMPLE.CAT",
                               in_dir("SAMPLE.CAT"));
    const ProgramResult r = run({"sample.cat"});
    EXPECT_EQ(r.status, 0);
    // The bundled catalog has 41 entries; 3 are rejected, so 38 lines are written.
    EXPECT_EQ(r.out, "Building download file.\n" + counts(41, 3, 38) + kBanner);
    const std::string list = read_file(in_dir("SAMPLE.DL"));
    // The first 80 bytes are exactly the first two lines, 41 and 39 bytes. Each line is
    // ";lib;name[id];name;size" with CR LF, and the name is the name cell up to its slash.
    EXPECT_EQ(list.substr(0, 80),
              ";1;TOOLS.ZIP[71234,567];TOOLS.ZIP;34567\r\n"
              ";1;DIRX.ZIP[72000,101];DIRX.ZIP;18244\r\n");
    // A name cell without an extension (README) is carried into the line as it is.
    EXPECT_NE(list.find(";1;README[70534,222];README;2210\r\n"), std::string::npos);
    EXPECT_NE(list.find(";13;CISNAV.ZIP[100010,1234];CISNAV.ZIP;145001\r\n"), std::string::npos);
}

TEST_F(PullgenProgram, WritesOneLinePerAcceptedEntryInCatalogOrder) {
    // Each rejected entry differs from an accepted one in a single cell: no comma in the id, no
    // slash in the name cell, letters in the size, or an empty size. The leading "Captured
    // catalog" text is counted as no entry.
    write_file(in_dir("LIB.CAT"), "Captured catalog\r\n\r\n" +
                                      entry("70000,100", "12", "TOOLS.ZIP/Bin", "34567") +
                                      entry("71000,1", "3", "README/Txt", "210") +
                                      entry("72000,2]", "7", "tools.zip/Bin", "99") +
                                      entry("NOCOMMA", "7", "BAD.ZIP/Bin", "1") +
                                      entry("72000,3", "7", "NOSLASH.ZIP", "1") +
                                      entry("72000,4", "7", "LETTERS.ZIP/Bin", "abc") +
                                      entry("72000,5", "7", "EMPTY.ZIP/Bin", ""));
    const ProgramResult r = run({"lib.cat"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Building download file.\n" + counts(7, 4, 3) + kBanner);
    // The padded library " 3" is written as ";3;", names keep their lower case, and the stray
    // bracket after "72000,2" does not reach the list.
    EXPECT_EQ(read_file(in_dir("LIB.DL")),
              ";12;TOOLS.ZIP[70000,100];TOOLS.ZIP;34567\r\n"
              ";3;README[71000,1];README;210\r\n"
              ";7;tools.zip[72000,2];tools.zip;99\r\n");
}

// CR LF, LF alone and CR alone must all give the same list, which is always written with CR LF
// line ends.
TEST_F(PullgenProgram, EveryLineEndStyleGivesTheSameList) {
    for (const std::string eol : {"\r\n", "\n", "\r"}) {
        write_file(in_dir("LIB.CAT"),
                   entry("70000,100", "12", "TOOLS.ZIP/Bin", "34567", "1", "07-Feb-93", eol) +
                       entry("71000,1", "3", "README/Txt", "210", "1", "07-Feb-93", eol));
        const ProgramResult r = run({"LIB.CAT"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(read_file(in_dir("LIB.DL")),
                  ";12;TOOLS.ZIP[70000,100];TOOLS.ZIP;34567\r\n;3;README[71000,1];README;210\r\n");
    }
}

TEST_F(PullgenProgram, EntryAtTheVeryEndOfTheCatalogIsNotLost) {
    const std::string last = "[70000,100]    Lib:12\r\nLAST.ZIP/Bin    Bytes:    500, Count:    1";
    struct Case {
        std::string tail;
        std::string counts;
    };
    // The second header line of the last entry is what decides acceptance. With it, even without a
    // line end, the entry is kept. With only the first header line, the entry is found but
    // rejected.
    const Case cases[] = {
        {last, counts(2, 0, 2)},                        // second header line without a line end
        {last + "\r\n", counts(2, 0, 2)},               // header lines are the last lines
        {"[70000,100]    Lib:12\r\n", counts(2, 1, 1)}, // only a first line: rejected
    };
    for (const Case& c : cases) {
        write_file(in_dir("END.CAT"), entry("71000,1", "3", "README/Txt", "210") + c.tail);
        const ProgramResult r = run({"END.CAT"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "Building download file.\n" + c.counts + kBanner);
    }
}

// Catalogs as captures leave them: CR CR LF line ends give the list of CR LF ones, and an
// entry's first line from the 100th character of a description line on starts no entry.
TEST_F(PullgenProgram, CrCrLfAndLongLinesGiveTheListOfPlainOnes) {
    const std::string sample = read_file(std::string(TARV_SOURCE_DIR) + "/data/SAMPLE.CAT");
    std::string doubled;
    for (const char c : sample)
        doubled += c == '\n' ? std::string("\r\n") : std::string(1, c); // CR LF to CR CR LF
    write_file(in_dir("SAMPLE.CAT"), sample);
    write_file(in_dir("DOUBLED.CAT"), doubled);
    const ProgramResult plain = run({"SAMPLE.CAT"});
    const ProgramResult r = run({"DOUBLED.CAT"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Building download file.\n" + counts(41, 3, 38) + kBanner);
    EXPECT_EQ(read_file(in_dir("DOUBLED.DL")), read_file(in_dir("SAMPLE.DL")));
    EXPECT_EQ(plain.out, r.out);

    // Three spaces and 96 dots put the bracket at the 100th character of the line. That line must
    // not start a third entry, so the counts stay at 2 found and 2 written.
    const std::string quoted = "   " + std::string(96, '.') + "[70000,100]    Lib:12 quoted";
    // The same check is run under CR LF, CR CR LF and LF line ends.
    for (const std::string eol : {"\r\n", "\r\r\n", "\n"}) {
        std::string one = entry("70000,100", "12", "ONE.ZIP/Bin", "500", "1", "07-Feb-93", eol);
        one += quoted + eol + "   after it" + eol;
        write_file(in_dir("LONG.CAT"),
                   one + entry("70000,101", "12", "TWO.ZIP/Bin", "600", "1", "07-Feb-93", eol));
        const ProgramResult long_lines = run({"LONG.CAT"});
        EXPECT_EQ(long_lines.out, "Building download file.\n" + counts(2, 0, 2) + kBanner);
        EXPECT_EQ(read_file(in_dir("LONG.DL")),
                  ";12;ONE.ZIP[70000,100];ONE.ZIP;500\r\n"
                  ";12;TWO.ZIP[70000,101];TWO.ZIP;600\r\n");
    }
}

// A Ctrl-Z ends the catalog's text; one with more than blank lines behind it is named.
TEST_F(PullgenProgram, TextBehindAnEndOfFileMarkIsNamed) {
    const std::string one = entry("70000,100", "12", "ONE.ZIP/Bin", "500");
    const std::string two = entry("70000,101", "12", "TWO.ZIP/Bin", "600");
    const std::string building = "Building download file.\n";
    struct Case {
        const char* what;
        std::string catalog;
        std::string out;
        int status;
    };
    // The byte named is the zero-based offset of the first Ctrl-Z, that is, the length of the
    // first entry. After the mark, only blank characters and a second mark give no message. A mark
    // at byte 0 leaves nothing to read, so status 16 follows.
    const Case cases[] = {
        {"two captures joined", one + "\x1a" + two + "\x1a",
         building + "Text after the end-of-file mark (Ctrl-Z) at byte " +
             std::to_string(one.size()) + " is not read\n" + counts(1, 0, 1),
         0},
        {"a closing mark and blank lines", one + "\x1a\r\n\t \x1a\r\n", building + counts(1, 0, 1),
         0},
        {"nothing before the mark", "\x1a" + one,
         building + "Text after the end-of-file mark (Ctrl-Z) at byte 0 is not read\n" +
             "No entries found.  Not a standard format CIS catalog?\n",
         16},
    };
    for (const Case& c : cases) {
        write_file(in_dir("JOINED.CAT"), c.catalog);
        const ProgramResult r = run({"JOINED.CAT"});
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.out, c.out + kBanner) << c.what;
    }
}

// A FIFO or a device as the source is refused before it is read, as a file that cannot be
// opened is; no list is made.
TEST_F(PullgenProgram, RefusesASourceThatIsNoRegularFile) {
    // A named pipe in the test directory, and /dev/zero as a device, stand as sources. Each is
    // shown upper-cased as typed and refused with status 8.
    ASSERT_EQ(::mkfifo(in_dir("PIPE").c_str(), 0600), 0);
    struct Case {
        std::string source;
        std::string shown;
    };
    const Case cases[] = {{"pipe", "PIPE"}, {"/dev/zero", "/DEV/ZERO"}};
    for (const Case& c : cases) {
        const ProgramResult r = run({c.source, "ZERO"});
        EXPECT_EQ(r.status, 8) << c.source;
        EXPECT_EQ(r.out,
                  "Building download file.\n" + c.shown + " is not a regular file\n" + kBanner);
    }
    // Neither refusal leaves a ZERO.DL behind.
    EXPECT_FALSE(std::filesystem::exists(in_dir("ZERO.DL")));
}

// The second entry's first header line comes straight after the first entry's second header line,
// with no title or blank line between them. Only the first entry is found.
TEST_F(PullgenProgram, LineAfterTheSecondHeaderLineNeverStartsAnEntry) {
    write_file(in_dir("TIGHT.CAT"),
               "[70000,100]    Lib:12\r\n"
               "ONE.ZIP/Bin     Bytes:    500, Count:    1, 07-Feb-93\r\n"
               "[70000,101]    Lib:12\r\n"
               "TWO.ZIP/Bin     Bytes:    600, Count:    1, 07-Feb-93\r\n"
               "\r\n");
    const ProgramResult r = run({"TIGHT.CAT"});
    EXPECT_EQ(r.out, "Building download file.\n" + counts(1, 0, 1) + kBanner);
    EXPECT_EQ(read_file(in_dir("TIGHT.DL")), ";12;ONE.ZIP[70000,100];ONE.ZIP;500\r\n");
}

// 40000 entries push every count past 32767, the largest signed 16-bit value.
TEST_F(PullgenProgram, CountsBeyondSixteenBits) {
    std::string catalog;
    const std::string one = entry("70000,100", "1", "A.ZIP/Bin", "1");
    for (int i = 0; i < 40000; ++i)
        catalog += one;
    write_file(in_dir("BIG.CAT"), catalog);
    const ProgramResult r = run({"BIG.CAT"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Building download file.\n" + counts(40000, 0, 40000) + kBanner);
}

// The created file keeps the directory as typed but takes the upper-cased file name with .DL. A
// dot in a directory name ("cat.d") is no extension.
TEST_F(PullgenProgram, DestinationNames) {
    std::filesystem::create_directory(in_dir("out"));
    std::filesystem::create_directory(in_dir("cat.d"));
    struct Case {
        std::vector<std::string> args;
        std::string created;
    };
    const Case cases[] = {
        {{"LIB7"}, "LIB7.DL"},
        {{"lib7.cap", "list.txt"}, "LIST.DL"},
        {{"lib7.cap", "out/list"}, "out/LIST.DL"},
        {{"cat.d/lib7"}, "cat.d/LIB7.DL"},
    };
    for (const Case& c : cases) {
        // The catalog is written under the name as typed, so the source opens as given.
        write_file(in_dir(c.args[0]), entry("70000,100", "1", "A.ZIP/Bin", "1"));
        const ProgramResult r = run(c.args);
        EXPECT_EQ(r.status, 0) << c.args[0] << ": " << r.out;
        EXPECT_EQ(read_file(in_dir(c.created)), ";1;A.ZIP[70000,100];A.ZIP;1\r\n") << c.created;
    }
}

// The destination would be the catalog file lib.dl itself, whether the source is typed in lower
// case with no destination or in upper case with "./Lib.txt". Each run stops with status 8, and
// the catalog is left byte for byte.
TEST_F(PullgenProgram, RefusesADestinationThatIsTheCatalog) {
    const std::string catalog = entry("70000,100", "1", "A.ZIP/Bin", "1");
    write_file(in_dir("lib.dl"), catalog);
    struct Case {
        std::vector<std::string> args;
        std::string destination; // as the message shows it
    };
    const Case cases[] = {{{"lib.dl"}, "LIB.DL"}, {{"LIB.DL", "./Lib.txt"}, "./LIB.DL"}};
    for (const Case& c : cases) {
        const ProgramResult r = run(c.args);
        EXPECT_EQ(r.status, 8);
        EXPECT_EQ(r.out, "Building download file.\nERROR " + c.destination +
                             " is the source catalog itself. Nothing converted.\n" + kBanner);
        EXPECT_EQ(read_file(in_dir("lib.dl")), catalog);
    }
}

TEST_F(PullgenProgram, FileFailures) {
    write_file(in_dir("REJECTS.CAT"), entry("NOCOMMA", "1", "A.ZIP/Bin", "1"));
    write_file(in_dir("GOOD.CAT"), entry("70000,100", "1", "A.ZIP/Bin", "1"));
    // FULL.DL is a link to /dev/full, so writing the list fails as on a full disk. The link must
    // still be there afterwards, not replaced by a file.
    std::filesystem::create_symlink("/dev/full", in_dir("FULL.DL"));
    struct Case {
        std::vector<std::string> args;
        std::string message;
        int status;
    };
    const Case cases[] = {
        {{"REJECTS.CAT"}, counts(1, 1, 0), 0},
        {{"GOOD.CAT", "FULL"}, "ERROR writing FULL.DL. Disk full?\n", 8},
        {{"GOOD.CAT", "NODIR/X"}, "ERROR opening NODIR/X.DL\n", 8},
    };
    for (const Case& c : cases) {
        const ProgramResult r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_EQ(r.out, "Building download file.\n" + c.message + kBanner);
    }
    EXPECT_EQ(read_file(in_dir("REJECTS.DL")), "");
    EXPECT_TRUE(std::filesystem::is_symlink(in_dir("FULL.DL")));
    EXPECT_FALSE(std::filesystem::exists(in_dir("NODIR")));
}

const std::string kEarlierList = ";1;EARLIER.ZIP[70000,1];EARLIER.ZIP;10\r\n";

// A run that fails leaves the destination as it was: absent, or holding the earlier list.
TEST_F(PullgenProgram, FailingRunLeavesTheDestinationAsItWas) {
    write_file(in_dir("GOOD.CAT"), entry("70000,100", "1", "A.ZIP/Bin", "1"));
    write_file(in_dir("EMPTY.CAT"), "no entries here\r\n[only a bracket\r\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
        int status;
        std::string destination;
    };
    const Case cases[] = {
        {{"GOOD.CTA"}, "ERROR opening GOOD.CTA\n", 8, "GOOD.DL"}, // a mistyped catalog name
        {{"--help"}, "ERROR opening --HELP\n", 8, "--HELP.DL"},
        {{"EMPTY.CAT", "GOOD"},
         "No entries found.  Not a standard format CIS catalog?\n",
         16,
         "GOOD.DL"},
    };
    for (const Case& c : cases) {
        // Each case is run once with no destination file and once over an earlier list. Neither
        // run may add, remove or change a file in the directory.
        for (const bool earlier : {false, true}) {
            std::filesystem::remove(in_dir(c.destination));
            if (earlier)
                write_file(in_dir(c.destination), kEarlierList);
            const std::vector<std::string> before = dir.names();
            const ProgramResult r = run(c.args);
            EXPECT_EQ(r.status, c.status) << c.args[0];
            EXPECT_EQ(r.out, "Building download file.\n" + c.message + kBanner);
            EXPECT_EQ(dir.names(), before) << c.args[0];
            if (earlier) {
                EXPECT_EQ(read_file(in_dir(c.destination)), kEarlierList) << c.args[0];
            }
        }
    }
}

TEST_F(PullgenProgram, NewListReplacesTheEarlierOneKeepingItsPermissions) {
    write_file(in_dir("GOOD.CAT"), entry("70000,100", "1", "A.ZIP/Bin", "1"));
    write_file(in_dir("GOOD.DL"), kEarlierList);
    // Mode 0640: the new list must come out with the same mode and leave no other file behind.
    std::filesystem::permissions(in_dir("GOOD.DL"), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::owner_write |
                                                        std::filesystem::perms::group_read);
    const ProgramResult r = run({"GOOD.CAT"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(in_dir("GOOD.DL")), ";1;A.ZIP[70000,100];A.ZIP;1\r\n");
    EXPECT_EQ(std::filesystem::status(in_dir("GOOD.DL")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"GOOD.CAT", "GOOD.DL"}));
}

// A list the user may not write (read-only, in a directory the user may write) stays as it was:
// the run is refused as for a list that cannot be opened.
TEST_F(PullgenProgram, ListTheUserMayNotWriteIsNotReplaced) {
    // A read-only file would not stop a superuser, so the check needs runs made as an ordinary
    // user.
    if (!tarv::test::ordinary_user_runs_programs())
        GTEST_SKIP() << "the programs lie where an ordinary user cannot run them";
    write_file(in_dir("GOOD.CAT"), entry("70000,100", "1", "A.ZIP/Bin", "1"));
    write_file(in_dir("GOOD.DL"), kEarlierList);
    ::chmod(in_dir("GOOD.DL").c_str(), 0444);
    // as_ordinary_user reports whether the run inside it returned true; the run must fail at
    // opening with status 8.
    EXPECT_TRUE(as_ordinary_user(dir.path(), [&] {
        const ProgramResult r = run({"GOOD.CAT"});
        return r.status == 8 &&
               r.out == "Building download file.\nERROR opening GOOD.DL\n" + kBanner;
    }));
    EXPECT_EQ(read_file(in_dir("GOOD.DL")), kEarlierList);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"GOOD.CAT", "GOOD.DL"}));
}

// A list that does not fit on the disk: the earlier list stays, and nothing else is left.
TEST_F(PullgenProgram, ListThatFillsTheDiskLeavesTheEarlierOne) {
    // A disk of 16 × 4096 = 65536 bytes. The 3000 lines of about 35 bytes each (about 105 KB)
    // cannot fit on it.
    SmallDisk disk(16 * 4096);
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    std::string catalog;
    for (int i = 0; i < 3000; ++i)
        catalog += entry("70000," + std::to_string(i), "1", "FILE.ZIP/Bin", "1");
    write_file(in_dir("BIG.CAT"), catalog);
    write_file(disk / "LIST.DL", kEarlierList);
    // The source is given by its full path, because the run's working directory is the small disk.
    const ProgramResult r = run({in_dir("BIG.CAT"), "LIST"}, {}, disk.path());
    EXPECT_EQ(r.status, 8);
    EXPECT_EQ(r.out, "Building download file.\nERROR writing LIST.DL. Disk full?\n" + kBanner);
    EXPECT_EQ(read_file(disk / "LIST.DL"), kEarlierList);
    // The failed run must leave only the earlier list on the disk, with no partial new one.
    EXPECT_EQ(disk.names(), std::vector<std::string>{"LIST.DL"});
}

// Past the file-size limit (ulimit -f) the list's write fails as on a full disk: the write-error
// message and status instead of an end by SIGXFSZ; the earlier list stays and nothing else is
// left.
TEST_F(PullgenProgram, FileSizeLimitIsADiskFull) {
    std::string catalog;
    // 200 lines of 33 to 35 bytes come to about 6.8 KB, beyond the limit passed to the helper
    // below.
    for (int i = 0; i < 200; ++i)
        catalog += entry("70000," + std::to_string(i), "1", "FILE.ZIP/Bin", "1");
    write_file(in_dir("BIG.CAT"), catalog);
    for (const bool earlier : {false, true}) {
        std::filesystem::remove(in_dir("LIST.DL"));
        if (earlier)
            write_file(in_dir("LIST.DL"), kEarlierList);
        const std::vector<std::string> before = dir.names();
        const ProgramResult r = run_program_with_file_limit(
            kProgram, {"BIG.CAT", "LIST"}, dir.path(), {{"PATH", "/usr/bin:/bin"}}, 2048);
        // Signal 0 means the program was not ended by a signal but exited with its own status.
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.status, 8);
        EXPECT_EQ(r.out, "Building download file.\nERROR writing LIST.DL. Disk full?\n" + kBanner);
        EXPECT_EQ(dir.names(), before);
        if (earlier) {
            EXPECT_EQ(read_file(in_dir("LIST.DL")), kEarlierList);
        }
    }
}

// Messages that cannot be written (standard output on a full device) make no success.
TEST_F(PullgenProgram, StandardOutputThatCannotBeWrittenIsAFileError) {
    write_file(in_dir("GOOD.CAT"), entry("70000,100", "1", "A.ZIP/Bin", "1"));
    // With standard output on /dev/full, the list is still written in full, but the status is 8
    // instead of 0.
    EXPECT_EQ(run({"GOOD.CAT"}, {}, {}, "/dev/full").status, 8);
    EXPECT_EQ(read_file(in_dir("GOOD.DL")), ";1;A.ZIP[70000,100];A.ZIP;1\r\n");
    // The usage run keeps its status 4 even when its text cannot be written.
    EXPECT_EQ(run({}, {}, {}, "/dev/full").status, 4);
    EXPECT_EQ(run({"MISSING.CAT"}, {}, {}, "/dev/full").status, 8);
}

TEST_F(PullgenProgram, TemplateIsSearchedInCurrentDirectoryThenPathThenProgramDirectory) {
    // A template in the current directory wins: this one cuts the library one column later.
    std::string local = read_file(kStandardTemplate);
    // The library "12" sits in columns 20 and 21. The changed field takes one character from
    // column 21, so the list shows ";2;".
    local.replace(local.find("LIB=1,20,2"), 10, "LIB=1,21,1");
    // Written in lower case, the template in the current directory is found all the same.
    write_file(in_dir("tarvstd.tpl"), local);
    write_file(in_dir("LIB.CAT"), entry("70000,100", "12", "A.ZIP/Bin", "1"));
    EXPECT_EQ(run({"LIB.CAT"}).status, 0);
    EXPECT_EQ(read_file(in_dir("LIB.DL")), ";2;A.ZIP[70000,100];A.ZIP;1\r\n");

    // Found along PATH before the program directory.
    TempDir elsewhere;
    // Moved out of the current directory into a directory named on PATH. The first PATH entry does
    // not exist and must be passed over.
    std::filesystem::rename(in_dir("tarvstd.tpl"), elsewhere / "TARVSTD.TPL");
    EXPECT_EQ(run({"LIB.CAT"}, {{"PATH", "/nonexistent:" + elsewhere.path()}}).status, 0);
    EXPECT_EQ(read_file(in_dir("LIB.DL")), ";2;A.ZIP[70000,100];A.ZIP;1\r\n");

    // The program directory's own template last.
    EXPECT_EQ(run({"LIB.CAT"}).status, 0);
    // The default PATH used here does not reach the other directory, so the program directory's
    // template gives the full "12" again.
    EXPECT_EQ(read_file(in_dir("LIB.DL")), ";12;A.ZIP[70000,100];A.ZIP;1\r\n");
}

TEST_F(PullgenProgram, TemplateFailures) {
    // A copy of the program in a directory of its own, without a template beside it.
    std::filesystem::create_directory(in_dir("bin"));
    // In its own bin directory, the program finds no template beside it. The only template left is
    // the one each case puts in the current directory.
    const std::string program = in_dir("bin/pullgen");
    std::filesystem::copy_file(kProgram, program);
    write_file(in_dir("LIB.CAT"), entry("70000,100", "12", "A.ZIP/Bin", "1"));
    const std::string standard = read_file(kStandardTemplate);
    std::string no_count = standard;
    // Erases 13 characters from "COUNT=" on, so the template no longer holds that value and the
    // run ends with status 1.
    no_count.erase(no_count.find("COUNT="), 13);
    std::string no_comma = standard;
    // Drops the comma from the first "-[,1" marker; the error names the marker "-[1".
    no_comma.replace(no_comma.find("-[,1"), 4, "-[1");
    struct Case {
        const char* name;
        std::string tpl; // empty: no template anywhere
        std::string out;
        int status;
    };
    const Case cases[] = {
        {"absent", "", "TARVSTD.TPL not in current directory or path.\n", 16},
        {"no COUNT=", no_count, "Missing or zero value in template.\n", 1},
        {"marker without comma", no_comma, "ERROR in template: [-[1]\n", 1},
    };
    for (const Case& c : cases) {
        // Removing first lets the "absent" case run with no template anywhere.
        std::filesystem::remove(in_dir("TARVSTD.TPL"));
        if (!c.tpl.empty())
            write_file(in_dir("TARVSTD.TPL"), c.tpl);
        const ProgramResult r =
            run_program(program, {"LIB.CAT"}, dir.path(), {{"PATH", "/usr/bin:/bin"}});
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.out, c.out + kBanner) << c.name;
        // Every template failure stops the run before a list is made.
        EXPECT_FALSE(std::filesystem::exists(in_dir("LIB.DL"))) << c.name;
    }
}

} // namespace
} // namespace tarv::test
