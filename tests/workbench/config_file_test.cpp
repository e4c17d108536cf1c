/*
 * Checks how read_config fills FileNames and Settings from home/TARVEN.CFG, and how write_config
 * puts them back. Each test builds names from a temporary bin/ and home/ directory pair, writes
 * the config text, and reads it. Problems are counted in the RecordingReporter: notices and file
 * errors are kept apart. Write tests first read or set the values, then write, then read them
 * again into a fresh FileNames and Settings, so a round trip shows what survives the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/text.hpp"
#include "support/recording_reporter.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/file_names.hpp"
#include "workbench/session/config_file.hpp"

namespace tarv::workbench {
namespace {

class ConfigFile : public ::testing::Test {
protected:
    // The empty TARVSTD.TPL in bin/ is the default template; the file in home/ makes the home
    // directory, where the config and default catalog live, exist.
    ConfigFile() : names(name_files({dir.path() + "/bin/", dir.path() + "/home/", std::nullopt})) {
        test::write_file(dir / "bin/TARVSTD.TPL", "");
        test::write_file(dir / "home/.keep", "");
    }
    // Expected names are upper-cased whole, directory included, because the program keeps its
    // names upper-cased.
    std::string shown(const std::string& name) const { return upper(dir / name); }
    // Only the file is rewritten: names and settings keep what earlier reads put in them, so a key
    // absent from the text leaves the previous value.
    ConfigRead read(const std::string& text) {
        test::write_file(dir / "home/TARVEN.CFG", text);
        return read_config(names, settings, reporter);
    }

    test::TempDir dir;
    FileNames names;
    Settings settings;
    test::RecordingReporter reporter;
};

// With no file the result is Missing, not Failed, and no file error is recorded. The catalog and
// index default to home/, and the template to bin/.
TEST_F(ConfigFile, MissingFileGivesTheDefaults) {
    EXPECT_EQ(read_config(names, settings, reporter), ConfigRead::Missing);
    EXPECT_EQ(names.catalog.full_name, shown("home/TARVEN.CAT"));
    EXPECT_EQ(names.catalog.file_name, "TARVEN.CAT");
    EXPECT_EQ(names.template_file.full_name, shown("bin/TARVSTD.TPL"));
    EXPECT_EQ(names.index.full_name, shown("home/TARVIX.$"));
    EXPECT_EQ(settings.port, "LPT1");
    EXPECT_EQ(settings.lines_per_page, 60);
    EXPECT_EQ(settings.lines_text, " 60");
    EXPECT_EQ(settings.print_command, "lpr %s");
    EXPECT_EQ(settings.same_time, 'Y');
    EXPECT_EQ(names.destination.full_name, "");
    EXPECT_TRUE(reporter.file_errors.empty());
}

// The fourth value given to name_files is where an unnamed catalog defaults, whether the file is
// empty or holds only other keys. A PATH= overrides it and is upper-cased.
TEST_F(ConfigFile, WithoutACatalogNamedThePathWindowsStartWhereTheWorkbenchWasStarted) {
    names = name_files(
        {dir.path() + "/bin/", dir.path() + "/home/", std::nullopt, dir.path() + "/catalogs/"});
    for (const char* text : {"", "LINES=66\r\n"}) {
        EXPECT_EQ(read(text), ConfigRead::Read);
        EXPECT_EQ(names.catalog.full_name, shown("catalogs/TARVEN.CAT")) << text;
    }
    EXPECT_EQ(read("PATH=/srv/LIB.CAT\r\n"), ConfigRead::Read);
    EXPECT_EQ(names.catalog.full_name, "/SRV/LIB.CAT");
}

// Name values (PATH, TEMP, TPL, DEST) are upper-cased, while USING keeps its case and loses its
// trailing blanks. TEMP becomes the index directory with a slash added: "/var/tmp" gives
// "/VAR/TMP/". PORT drops its colon. An unknown key such as COLOR does not stop the read.
TEST_F(ConfigFile, ReadsEveryKeyInAnyCase) {
    EXPECT_EQ(read("path=c:\\cat\\lib1.cat\r\n"
                   "Temp=/var/tmp\r\n"
                   "TPL=/opt/t/OLD.TPL\r\n"
                   "LINES=66\r\n"
                   "port=COM2:\r\n"
                   "using=Print -P lp %s   \r\n"
                   "DEST=out\\found.cat\r\n"
                   "SAMETIME=n\r\n"
                   "COLOR=blue\r\n"),
              ConfigRead::Read);
    EXPECT_EQ(names.catalog.full_name, "C:\\CAT\\LIB1.CAT");
    EXPECT_EQ(names.catalog.file_name, "LIB1.CAT");
    EXPECT_EQ(names.index.full_name, "/VAR/TMP/TARVIX.$");
    EXPECT_EQ(names.index.path, "/VAR/TMP/");
    EXPECT_EQ(names.template_file.full_name, "/OPT/T/OLD.TPL");
    EXPECT_EQ(settings.lines_per_page, 66);
    EXPECT_EQ(settings.port, "COM2");
    EXPECT_EQ(settings.print_command, "Print -P lp %s");
    EXPECT_EQ(names.destination.full_name, "OUT\\FOUND.CAT");
    EXPECT_EQ(settings.same_time, 'N');
}

TEST_F(ConfigFile, ValueEdgeCases) {
    struct Case {
        const char* line;
        const char* port;
        int lines;
        const char* lines_text;
    };
    // "LPT12" is not taken, so the port stays LPT1. "abc" gives 0 lines but keeps "ABC" as text. 7
    // is padded to three characters ("  7"); 1000 takes four.
    const Case cases[] = {
        {"PORT=LPT12", "LPT1", 60, " 60"},    {"PORT=COM1:", "COM1", 60, " 60"},
        {"LINES=abc", "LPT1", 0, "ABC"},      {"LINES=7", "LPT1", 7, "  7"},
        {"LINES=1000", "LPT1", 1000, "1000"},
    };
    for (const Case& c : cases) {
        // Each case starts from the default settings, since read() does not reset them.
        settings = Settings{};
        EXPECT_EQ(read(std::string(c.line) + "\r\n"), ConfigRead::Read);
        EXPECT_EQ(settings.port, c.port) << c.line;
        EXPECT_EQ(settings.lines_per_page, c.lines) << c.line;
        EXPECT_EQ(settings.lines_text, c.lines_text) << c.line;
    }
}

// A final line with no CR LF is still parsed.
TEST_F(ConfigFile, LastLineWithoutLineEndIsRead) {
    EXPECT_EQ(read("PORT=COM3\r\nLINES=55"), ConfigRead::Read);
    EXPECT_EQ(settings.port, "COM3");
    EXPECT_EQ(settings.lines_per_page, 55);
}

// An empty SAMETIME= leaves the default 'Y' instead of clearing it.
TEST_F(ConfigFile, EmptySameTimeKeepsTheSetting) {
    EXPECT_EQ(read("SAMETIME=\r\n"), ConfigRead::Read);
    EXPECT_EQ(settings.same_time, 'Y');
}

TEST_F(ConfigFile, WritesAllEightLinesAndReadsThemBack) {
    // The file is missing here, so this read only sets the defaults that the write then records.
    read_config(names, settings, reporter);
    settings.print_command = "Lp -d Office %s";
    settings.lines_per_page = 66;
    settings.port = "COM1";
    names.destination = FileSpec::from_full_name("found.cat");
    ASSERT_EQ(write_config(names, settings, reporter), ConfigWrite::Written);
    // The eight keys go out in a fixed order, each ended CR LF. TEMP holds the index directory,
    // and DEST holds "FOUND.CAT" upper-cased.
    EXPECT_EQ(test::read_file(dir / "home/TARVEN.CFG"),
              "PATH=" + shown("home/TARVEN.CAT") + "\r\n" + "TEMP=" + shown("home/") + "\r\n" +
                  "TPL=" + shown("bin/TARVSTD.TPL") + "\r\n" +
                  "LINES=66\r\nPORT=COM1\r\nUSING=Lp -d Office %s\r\nDEST=FOUND.CAT\r\n"
                  "SAMETIME=Y\r\n");
    FileNames again = name_files({dir.path() + "/bin/", dir.path() + "/home/", "/elsewhere"});
    Settings read_back;
    EXPECT_EQ(read_config(again, read_back, reporter), ConfigRead::Read);
    EXPECT_EQ(again.index.full_name, shown("home/TARVIX.$")); // TEMP= wins over the environment
    EXPECT_EQ(read_back.print_command, "Lp -d Office %s");
    EXPECT_EQ(read_back.lines_per_page, 66);
}

// A 150-character directory name must survive a read, a write and a second read.
TEST_F(ConfigFile, LongNamesSurviveAndAnEmptyTemplateIsTheStandardOne) {
    const std::string deep = "/" + std::string(150, 'D') + "/CATALOG-WORKBENCH/";
    EXPECT_EQ(read("PATH=" + deep + "LIB.CAT\r\nTPL=" + deep + "OWN.TPL\r\nLINES=58"),
              ConfigRead::Read);
    EXPECT_EQ(names.catalog.full_name, deep + "LIB.CAT");
    EXPECT_EQ(names.template_file.full_name, deep + "OWN.TPL");
    EXPECT_EQ(settings.lines_per_page, 58);
    ASSERT_EQ(write_config(names, settings, reporter), ConfigWrite::Written);
    FileNames again = name_files({dir.path() + "/bin/", dir.path() + "/home/", std::nullopt});
    EXPECT_EQ(read_config(again, settings, reporter), ConfigRead::Read);
    EXPECT_EQ(again.catalog.full_name, deep + "LIB.CAT");
    EXPECT_EQ(again.template_file.full_name, deep + "OWN.TPL");

    // An empty TPL= brings back the standard template from bin/, not an empty name.
    EXPECT_EQ(read("TPL=\r\n"), ConfigRead::Read);
    EXPECT_EQ(names.template_file.full_name, shown("bin/TARVSTD.TPL"));
}

TEST_F(ConfigFile, OddValuesReadBackAsTheyWereTaken) {
    // A TEMP of a lone colon (no drive) and a port cut to four characters that end in a blank.
    EXPECT_EQ(read("TEMP=:\r\nPORT=Cnt PATH=x\r\n"), ConfigRead::Read);
    const std::string index = names.index.full_name;
    const std::string port = settings.port;
    EXPECT_EQ(port, "CNT");
    ASSERT_EQ(write_config(names, settings, reporter), ConfigWrite::Written);
    FileNames again = name_files({dir.path() + "/bin/", dir.path() + "/home/", std::nullopt});
    Settings read_back;
    EXPECT_EQ(read_config(again, read_back, reporter), ConfigRead::Read);
    EXPECT_EQ(again.index.full_name, index);
    EXPECT_EQ(read_back.port, port);
}

// A file that cannot be opened gives NotOpened and a notice. A failed write gives WriteError and a
// file error instead.
TEST_F(ConfigFile, WriteFailuresAreReported) {
    names.config = FileSpec::from_full_name(dir / "no/such/dir/TARVEN.CFG");
    EXPECT_EQ(write_config(names, settings, reporter), ConfigWrite::NotOpened);
    ASSERT_EQ(reporter.notices.size(), 1u);
    EXPECT_EQ(reporter.notices[0],
              "Unable to write " + shown("no/such/dir/TARVEN.CFG") + ". Config not saved.");

    names.config = FileSpec::from_full_name("/dev/full");
    EXPECT_EQ(write_config(names, settings, reporter), ConfigWrite::WriteError);
    ASSERT_EQ(reporter.file_errors.size(), 1u);
    EXPECT_EQ(reporter.file_errors[0], "ERROR writing /DEV/FULL. Disk full?");
}

TEST_F(ConfigFile, AFullDiskKeepsTheOldFile) {
    // The disk holds four pages and the filler takes three. A 5000-character catalog name makes
    // the config larger than the page that is left, so the write fails, yet the old file must stay
    // whole.
    test::SmallDisk disk(4 * 4096);
    // The test is skipped where the small disk cannot be mounted.
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    const std::string old = "PATH=OLD.CAT\r\nLINES=66\r\n";
    test::write_file(disk / "TARVEN.CFG", old);
    test::write_file(disk / "FILLER", std::string(3 * 4096, 'f')); // one page is left
    names.config = FileSpec::from_full_name(disk / "TARVEN.CFG");
    names.catalog = FileSpec::from_full_name("/" + std::string(5000, 'c') + "/LIB.CAT");
    EXPECT_EQ(write_config(names, settings, reporter), ConfigWrite::WriteError);
    ASSERT_EQ(reporter.file_errors.size(), 1u);
    EXPECT_EQ(reporter.file_errors[0],
              "ERROR writing " + upper(disk / "TARVEN.CFG") + ". Disk full?");
    EXPECT_EQ(test::read_file(disk / "TARVEN.CFG"), old);
}

TEST_F(ConfigFile, UnreadableFileIsAReadError) {
    // The file exists but its read fails, which gives Failed and one file error naming the
    // upper-cased path.
    names.config = FileSpec::from_full_name("/proc/self/mem");
    EXPECT_EQ(read_config(names, settings, reporter), ConfigRead::Failed);
    ASSERT_EQ(reporter.file_errors.size(), 1u);
    EXPECT_EQ(reporter.file_errors[0], "ERROR reading /PROC/SELF/MEM");
}

} // namespace
} // namespace tarv::workbench
