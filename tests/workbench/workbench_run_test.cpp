// The workbench end to end on the kit's test back end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/scoped_env.hpp"
#include "support/screen_checks.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Three entries in library 7 after a heading line and a blank line, dated 07, 08 and 09 Feb 93 in
// that order. The first title runs on over two further lines, the second of them indented, which
// the search across line breaks relies on.
const std::string kCatalog =
    "Captured library catalog\r\n"
    "\r\n"
    "[71234,567]    Lib: 7\r\n"
    "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93\r\n"
    "\r\n"
    "   Title: first file of the library\r\n"
    "   A small tool for\r\n"
    "      archive handling.\r\n"
    "[71234,567]    Lib: 7\r\n"
    "TWO.ZIP/Bin     Bytes:    200, Count:    2, 08-Feb-93\r\n"
    "\r\n"
    "   Title: second file\r\n"
    "[71234,567]    Lib: 7\r\n"
    "THREE.ZIP/Bin   Bytes:    300, Count:    3, 09-Feb-93\r\n"
    "\r\n"
    "   Title: third file\r\n";

// Each test gets a fresh WorkbenchRun, whose directory already holds the standard template and
// help file. The fixture adds LIB.CAT and a configuration naming it, so "Alt-O Enter" in a script
// opens that catalog.
class Workbench : public ::testing::Test {
protected:
    Workbench() {
        write_file(wb.dir / "LIB.CAT", kCatalog);
        wb.configure_catalog("LIB.CAT");
    }
    WorkbenchRun wb;
};

// The three Esc keys at the main menu redraw it without opening anything, so the status line still
// counts no entries. Exit through Alt-X gives status 0.
TEST_F(Workbench, StartsWithItsScreenAndEndsThroughExit) {
    EXPECT_EQ(wb.run("#started Esc Esc Esc #escaped Alt-X"), 0);
    EXPECT_THAT(wb.row("started", 0),
                Shows("  File     View     Sort     Delete     Extract     Move"));
    EXPECT_THAT(wb.row("started", 24), Shows(HasSubstr("F1 - HELP")));
    EXPECT_THAT(wb.row("escaped", 24), Shows(HasSubstr("     0 Entries")));
    EXPECT_EQ(wb.backend->trimmed(10), ""); // the screen is cleared at the end
}

// 299 Esc keys, then one more after the mark, make 300 redraws in a row. The status line must
// still be drawn after the last of them.
TEST_F(Workbench, EscapeRedrawsTheScreenAsOftenAsPressed) {
    std::string script;
    for (int i = 0; i < 299; ++i)
        script += "Esc ";
    EXPECT_EQ(wb.run(script + "#last-esc Esc Alt-X"), 0); // 300 in all
    EXPECT_THAT(wb.row("last-esc", 24), Shows(HasSubstr("F1 - HELP")));
}

// Enter accepts the catalog the configuration names. After exit the index file TARVIX.$ is gone,
// and the rewritten configuration's first line names the catalog in upper case, as shown() gives
// it.
TEST_F(Workbench, OpenBuildsTheIndexAndExitDeletesIt) {
    EXPECT_EQ(wb.run("Alt-O Enter #opened Alt-X"), 0);
    EXPECT_THAT(wb.row("opened", 24), Shows(HasSubstr("LIB.CAT")));
    EXPECT_THAT(wb.row("opened", 24), Shows(HasSubstr("     3 Entries")));
    EXPECT_FALSE(std::filesystem::exists(wb.dir / "TARVIX.$"));
    const std::string config = read_file(wb.dir / "TARVEN.CFG");
    EXPECT_EQ(config.substr(0, config.find("\r\n")), "PATH=" + wb.shown("LIB.CAT"));
}

TEST_F(Workbench, OpenReportsRejectsAndMismatches) {
    // The appended header has an account field too short to fit the template, so this one entry is
    // rejected. The extra Enter in the script dismisses the warning.
    write_file(wb.dir / "LIB.CAT", kCatalog + "[7123]         Lib: 7\r\nBAD/Bin\r\n\r\n");
    EXPECT_EQ(wb.run("Alt-O Enter Enter Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("WARNING 1 entries rejected. Copied to " + wb.shown("TARVEN.REJ")));
    EXPECT_THAT(read_file(wb.dir / "TARVEN.REJ"),
                HasSubstr("[7123]         Lib: 7\r\nBAD/Bin\r\n"));

    // A file with no entry at all gives the mismatch warning instead. The status line then shows
    // no entries loaded.
    write_file(wb.dir / "LIB.CAT", "no entries in here\r\n");
    EXPECT_EQ(wb.run("Alt-O Enter #opened Enter Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("No entries loaded. Catalog/template mismatch?"));
    EXPECT_THAT(wb.row("opened", 24), Shows(HasSubstr("     0 Entries")));

    // A reject file whose path makes the warning wider than the screen: the warning is wrapped,
    // not dropped.
    const std::string deep = wb.dir / (std::string(60, 'w') + "/");
    std::filesystem::create_directories(deep);
    // The second start directory, which receives the configuration and the reject file, is a
    // directory with a 60-character name. The reject file's full path then no longer fits on one
    // screen row.
    wb.dirs = workbench::StartDirectories{wb.dir.path() + "/", deep, std::nullopt};
    for (const char* file : {"TARVSTD.TPL", "TARVEN.HLP"})
        std::filesystem::copy_file(wb.dir / file, deep + file);
    write_file(wb.dir / "LIB.CAT", kCatalog + "[7123]         Lib: 7\r\nBAD/Bin\r\n\r\n");
    write_file(deep + "TARVEN.CFG", "PATH=" + wb.dir / "LIB.CAT" + "\r\n");
    EXPECT_EQ(wb.run("Alt-O Enter #warned Enter Alt-X"), 0);
    // The pop-up's rows, without borders and blanks, hold the whole path.
    std::string shown;
    // Spaces and line breaks are dropped so that the pieces of the wrapped path join up again. For
    // example, "Copied to" becomes "Copiedto".
    for (const char c : screen_at(*wb.backend, "warned").text()) {
        if (c != ' ' && c != '\n')
            shown += c;
    }
    // The pop-up's side border and shadow characters sit between wrapped pieces, so they are cut
    // out too. Each is several bytes in UTF-8, hence the erase of the full string_view size.
    for (const char* border : {"│", "░"}) {
        for (std::size_t at; (at = shown.find(border)) != std::string::npos;)
            shown.erase(at, std::string_view(border).size());
    }
    EXPECT_NE(shown.find("Copiedto" + upper(deep) + "TARVEN.REJ"), std::string::npos) << shown;
    // The default directories and a configuration in the test directory are restored before the
    // next case.
    wb.dirs.reset();
    wb.configure_catalog("LIB.CAT");

    // A name that names no file: the file error alone, no word of a template mismatch.
    wb.configure_catalog("NOSUCH.CAT");
    // The first Enter accepts the missing name and the second dismisses the error. The status line
    // still shows no entries, because nothing was loaded.
    EXPECT_EQ(wb.run("Alt-O Enter #error Enter #after Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("ERROR opening " + wb.shown("NOSUCH.CAT")));
    EXPECT_FALSE(wb.ever_showed("No entries loaded."));
    EXPECT_THAT(wb.row("after", 24), Shows(HasSubstr("     0 Entries")));
}

// PgUp on the first entry and PgDn on the last stay where they are. End and Home jump to the last
// and the first entry. 't' is not a browse key and changes nothing, and the first Esc leaves
// browsing, so row 0 no longer shows an entry number.
TEST_F(Workbench, BrowseKeysAtBothEnds) {
    // Open, View/Browse; PgUp on entry 1, End, PgDn on the last, Home.
    EXPECT_EQ(wb.run("Alt-O Enter V B #browse PgUp #after-pgup End #after-end PgDn #after-pgdn "
                     "Home #after-home t #after-t Esc #left Esc Alt-X"),
              0);
    EXPECT_THAT(wb.row("browse", 0), Shows(HasSubstr("Entry      1")));
    // Row 1 holds the header line, so row 2 is the name line. Rows 3 to 6 hold the blank line, the
    // title and the two continuation lines; row 7 is blank because each page holds one entry.
    EXPECT_THAT(wb.row("browse", 2),
                Shows("ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93"));
    EXPECT_THAT(wb.row("browse", 6), Shows("      archive handling."));
    EXPECT_THAT(wb.row("browse", 7), Shows("")); // the next entry's first line is not on the page
    EXPECT_THAT(wb.row("browse", 24), Shows(HasSubstr("PgDn - Next   PgUp - Prev   ESC - Exit")));
    EXPECT_THAT(wb.row("after-pgup", 0), Shows(HasSubstr("Entry      1")));
    EXPECT_THAT(wb.row("after-end", 0), Shows(HasSubstr("Entry      3")));
    EXPECT_THAT(wb.row("after-pgdn", 0), Shows(HasSubstr("Entry      3")));
    EXPECT_THAT(wb.row("after-home", 0), Shows(HasSubstr("Entry      1")));
    EXPECT_THAT(wb.row("after-t", 0), Shows(HasSubstr("Entry      1")));
    EXPECT_THAT(wb.row("left", 0), Shows(Not(HasSubstr("Entry"))));
}

// "for" ends one line of entry 1 and "archive" begins the next, indented line. PgDn then stays on
// entry 1, since no later entry matches.
TEST_F(Workbench, SearchFindsTextAcrossLineBreaks) {
    EXPECT_EQ(
        wb.run(
            "Alt-O Enter V S 'for archive' Enter Wait #found PgDn Wait #after-pgdn Esc Esc Alt-X"),
        0);
    EXPECT_THAT(wb.row("found", 0), Shows(HasSubstr("Entry      1")));
    EXPECT_THAT(wb.row("after-pgdn", 0), Shows(HasSubstr("Entry      1"))); // no later match
}

TEST_F(Workbench, SearchThatFindsNothingSaysSo) {
    EXPECT_EQ(wb.run("Alt-O Enter V S 'nowhere' Enter Wait Enter Esc Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("*** TEXT NOT FOUND ***"));
}

// An empty search text matches every entry, so two PgDn keys step from entry 1 to entry 3.
TEST_F(Workbench, EmptySearchStringFindsEveryEntry) {
    EXPECT_EQ(wb.run("Alt-O Enter V S Enter Wait PgDn Wait PgDn Wait #third Esc Esc Alt-X"), 0);
    EXPECT_THAT(wb.row("third", 0), Shows(HasSubstr("Entry      3")));
}

// With the limit 02/08/93, "newer" skips entry 2, dated on that very day, and finds only entry 3.
// "Older" likewise finds only entry 1, so neither PgUp nor PgDn moves.
TEST_F(Workbench, NewerAndOlderLeaveOutTheLimitDate) {
    EXPECT_EQ(
        wb.run("Alt-O Enter V N '020893' Enter Wait #found PgUp Wait #after-pgup Esc Esc Alt-X"),
        0);
    EXPECT_THAT(wb.row("found", 0), Shows(HasSubstr("Entry      3")));
    // Nothing newer before it.
    EXPECT_THAT(wb.row("after-pgup", 0), Shows(HasSubstr("Entry      3")));

    EXPECT_EQ(
        wb.run("Alt-O Enter V O '020893' Enter Wait #found PgDn Wait #after-pgdn Esc Esc Alt-X"),
        0);
    EXPECT_THAT(wb.row("found", 0), Shows(HasSubstr("Entry      1")));
    EXPECT_THAT(wb.row("after-pgdn", 0), Shows(HasSubstr("Entry      1")));
}

TEST_F(Workbench, DatesThatDoNotExistAreRefusedWithAWordOfWhy) {
    // Month 13, then February 29 of 1993, then too few digits: each is refused with its
    // reason, and the prompt stays, the keys typed ahead of the refusal dropped.
    EXPECT_EQ(
        wb.run("Alt-O Enter V N '133193' Enter Pause #month Enter '022993' Enter Pause "
               "#leap Enter Ctrl-Y '0208' Enter Pause #short Enter '020893' Enter Wait #found Esc "
               "Esc Alt-X"),
        0);
    // Each refusal must leave the date prompt on row 12 while its reason is somewhere on the
    // screen at that mark.
    const std::pair<const char*, const char*> refusals[] = {
        {"month", "13/31/93 is not a date"},
        {"leap", "02/29/93 is not a date"},
        {"short", "Type six digits: mmddyy"},
    };
    for (const auto& [mark, why] : refusals) {
        EXPECT_THAT(wb.row(mark, 12), Shows(HasSubstr("Select after (mmddyy):"))) << mark;
        EXPECT_NE(screen_at(*wb.backend, mark).text().find(why), std::string::npos) << mark;
    }
    EXPECT_THAT(wb.row("found", 0), Shows(HasSubstr("Entry      3")));
}

TEST_F(Workbench, EscInOpenKeepsTheCatalogAndLongNamesStayInTheirFields) {
    // A directory name longer than the 32-column Path field.
    const std::string deep = wb.dir / (std::string(40, 'd') + "/");
    write_file(deep + "LONGNAMED-CATALOG.CAT", kCatalog);
    wb.configure_catalog(std::string(40, 'd') + "/LONGNAMED-CATALOG.CAT");
    // The first Esc closes the Open dialog, and the second redraws the menu with the loaded
    // catalog still counted.
    EXPECT_EQ(wb.run("Alt-O Enter #loaded Alt-O #dialog Esc Esc #redrawn Alt-X"), 0);
    // The path scrolls inside its field; the window's right border stays.
    EXPECT_THAT(wb.row("dialog", 4),
                Shows(HasSubstr("\u2502 Path: " + wb.shown("").substr(0, 10))));
    EXPECT_THAT(wb.row("dialog", 4), Shows(HasSubstr("DDD \u2502")));
    EXPECT_THAT(wb.row("redrawn", 24), Shows(HasSubstr("     3 Entries")));
    EXPECT_THAT(wb.row("redrawn", 24), Shows(HasSubstr("LONGNAMED-CATALOG.CAT")));
}

TEST_F(Workbench, PrintsAnEntryPageToThePort) {
    // TARVEN_LPT1 sends the printer port's output to a file. PgDn moves to entry 2, so that
    // entry's page is printed.
    ScopedEnv device("TARVEN_LPT1", wb.dir / "lpt1.prn");
    EXPECT_EQ(wb.run("Alt-O Enter V B PgDn P Esc Esc Alt-X"), 0);
    // Each line of the page goes out ending in "\r\r\n", and the page ends with a form feed
    // instead of a final line ending.
    EXPECT_EQ(read_file(wb.dir / "lpt1.prn"),
              "[71234,567]    Lib: 7\r\r\nTWO.ZIP/Bin     Bytes:    200, Count:    2, 08-Feb-93"
              "\r\r\n\r\r\n   Title: second file\f");
}

TEST_F(Workbench, PrinterFaultAsksAbortOrRetry) {
    // Writes to /dev/full always fail, which raises the printer prompt. "Down a" picks Abort from
    // it.
    ScopedEnv device("TARVEN_LPT1", "/dev/full");
    EXPECT_EQ(wb.run("Alt-O Enter V B P Down a Esc Esc Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("LPT1 error. Not online? Out of paper?"));
    EXPECT_TRUE(wb.ever_showed("A-Abort  R-Retry"));
}

TEST_F(Workbench, AboutShowsTheVersion) {
    EXPECT_EQ(wb.run("F A Enter Esc Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("The Tarven"));
    EXPECT_TRUE(wb.ever_showed("TARVEN v1.3 - February, 1993"));
}

TEST_F(Workbench, DosShellRunsTheInterpreterAndComesBack) {
    // COMSPEC names a program that exits at once. The back end must be suspended and resumed
    // exactly once around it.
    ScopedEnv comspec("COMSPEC", "/bin/true");
    EXPECT_EQ(wb.run("F D #back Alt-X"), 0);
    EXPECT_EQ(wb.backend->suspends(), 1);
    EXPECT_EQ(wb.backend->resumes(), 1);
    EXPECT_THAT(wb.row("back", 24), Shows(HasSubstr("F1 - HELP"))); // the screen is drawn again
}

TEST_F(Workbench, HelpShowsTheHighlightedItemOrTheCommandOfTheDialog) {
    // Down highlights Save in the File menu before F1 is pressed. In the Open dialog, F1 shows
    // help for Open itself.
    EXPECT_EQ(wb.run("F Down F1 #item-help Esc Esc Alt-O F1 #dialog-help Esc Esc Alt-X"), 0);
    EXPECT_THAT(wb.row("item-help", 3), Shows(HasSubstr("[ Help ]")));
    EXPECT_THAT(wb.row("item-help", 4), Shows(HasSubstr("SAVE")));   // on the highlighted item
    EXPECT_THAT(wb.row("dialog-help", 4), Shows(HasSubstr("OPEN"))); // in the Open dialog
}

TEST_F(Workbench, EveryMenuOpensByItsLetterAndEveryHotKeyIsTaken) {
    struct Case {
        const char* script;
        const char* shown; // the first item of the pull-down that opened
    };
    // The first item shown proves which pull-down the letter opened.
    const Case cases[] = {
        {"F", "Open        (ALT-O)"}, {"V", "Browse"},        {"D", "Delete matching"},
        {"E", "Extract matching"},    {"M", "Move matching"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wb.run(std::string(c.script) + " Esc Alt-X"), 0) << c.script;
        EXPECT_TRUE(wb.ever_showed(c.shown)) << c.script;
    }
    // Operations still to come do nothing, and the menus go on.
    EXPECT_EQ(wb.run("S Alt-S Alt-P Alt-U Ctrl-S Alt-X"), 0);
    EXPECT_EQ(wb.backend->steps_left(), 0u);
}

TEST_F(Workbench, FilePickListFillsBothFieldsOfThePathWindow) {
    // The list opens on the File field with the first file highlighted.
    write_file(wb.dir / "OTHER.CAT", "");
    // Tab moves to the File field's list, and Right moves from LIB.CAT to OTHER.CAT, which Enter
    // then picks.
    EXPECT_EQ(wb.run("Alt-O Tab #listed Right Enter #picked Esc Alt-X"), 0);
    EXPECT_THAT(wb.row("listed", 9), Shows(HasSubstr("LIB.CAT      OTHER.CAT")));
    EXPECT_THAT(wb.row("picked", 4), Shows(HasSubstr("Path: " + wb.shown("").substr(0, 20))));
    EXPECT_THAT(wb.row("picked", 5), Shows(HasSubstr("File: OTHER.CAT")));
}

TEST_F(Workbench, MissingHelpFileIsReportedInTheHelpWindow) {
    std::filesystem::remove(wb.dir / "TARVEN.HLP");
    // Enter dismisses the help window's message, and Esc closes the menu.
    EXPECT_EQ(wb.run("F F1 Enter Esc Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("Help file not found:  " + wb.shown("TARVEN.HLP")));
}

TEST_F(Workbench, RetryAtThePrinterPromptAsksAgainUntilAbort) {
    ScopedEnv device("TARVEN_LPT1", "/dev/full");
    // Each "r" retries and fails again, bringing the prompt back, until "a" aborts. All keys being
    // consumed shows the prompt came back for each retry.
    EXPECT_EQ(wb.run("Alt-O Enter V B P r r a Esc Esc Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("A-Abort  R-Retry"));
    EXPECT_EQ(wb.backend->steps_left(), 0u);
}

TEST_F(Workbench, TemplatesGoodAndMissing) {
    // OTHER.TPL is a copy of the standard template, so reading it succeeds. It is the first name
    // in the pick list.
    write_file(wb.dir / "OTHER.TPL", read_file(wb.dir / "TARVSTD.TPL"));
    EXPECT_EQ(wb.run("Alt-O Enter F T Tab Enter Enter #template-read Alt-X"), 0);
    EXPECT_THAT(read_file(wb.dir / "TARVEN.CFG"),
                HasSubstr("TPL=" + wb.shown("OTHER.TPL") + "\r\n"));
    // The catalog stays loaded.
    EXPECT_THAT(wb.row("template-read", 24), Shows(HasSubstr("     3 Entries")));

    std::filesystem::remove(wb.dir / "OTHER.TPL");
    write_file(wb.dir / "TARVEN.CFG", "PATH=" + wb.dir / "LIB.CAT" + "\r\n");
    // A name typed for a template that does not exist: the open fails, nothing else changes.
    EXPECT_EQ(wb.run("Alt-O Enter F T Down Esc Ctrl-Y 'GONE.TPL' Enter Enter Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("ERROR opening " + wb.shown("GONE.TPL")));
}

TEST_F(Workbench, StartUpFailures) {
    // Without the standard template the run ends with status 1 at start, before any catalog is
    // opened.
    std::filesystem::remove(wb.dir / "TARVSTD.TPL");
    EXPECT_EQ(wb.run("Enter"), 1);
    EXPECT_TRUE(wb.ever_showed("ERROR opening " + wb.shown("TARVSTD.TPL")));

    // A template the reader refuses also ends the run with status 1.
    write_file(wb.dir / "TARVSTD.TPL", "-[,1\r\nID=1,2,12\r\n");
    EXPECT_EQ(wb.run("Enter"), 1);
    EXPECT_TRUE(wb.ever_showed("Missing or zero value in template."));
}

TEST_F(Workbench, AnInstalledTreeKeepsItsDataInShare) {
    // PREFIX/bin/ holds no data files; PREFIX/share/tarven/ does.
    for (const char* name : {"TARVSTD.TPL", "TARVEN.HLP"}) {
        // Each data file moves to share/tarven under the test directory, while bin/ becomes the
        // program directory. Catalog, template and help must still be found.
        write_file(wb.dir / "share/tarven/" + name, read_file(wb.dir / name));
        std::filesystem::remove(wb.dir / name);
    }
    std::filesystem::create_directories(wb.dir / "bin");
    wb.dirs = workbench::StartDirectories{wb.dir / "bin/", wb.dir.path() + "/", std::nullopt};
    EXPECT_EQ(wb.run("Alt-O Enter #opened F F1 #help Esc Esc Alt-X"), 0);
    EXPECT_THAT(wb.row("opened", 24), Shows(HasSubstr("     3 Entries")));
    EXPECT_THAT(wb.row("help", 3), Shows(HasSubstr("[ Help ]")));
    EXPECT_FALSE(wb.ever_showed("Help file not found"));
}

TEST_F(Workbench, FatalErrorEndsWithStatus16AndItsMessage) {
    // Empty start directories end the run with status 16 and the fatal message kept in the result.
    wb.dirs = workbench::StartDirectories{}; // no program directory found
    EXPECT_EQ(wb.run("Enter"), 16);
    EXPECT_EQ(wb.result.fatal_message, "TARVEN.EXE not in current directory or path.");
}

TEST_F(Workbench, SwitchesSelectPlainAndMonochromeOutput) {
    // The two switches together must set both plain-ASCII and monochrome output on the back end.
    wb.args = {"-b", "/Mono"};
    EXPECT_EQ(wb.run("Alt-X"), 0);
    EXPECT_TRUE(wb.backend->options().plain_ascii);
    EXPECT_TRUE(wb.backend->options().monochrome);
}

TEST_F(Workbench, ATemplateIsNamedInTheConfigurationOnlyOnceItHasBeenRead) {
    const std::string config = read_file(wb.dir / "TARVEN.CFG");
    // Cancelling the template dialog leaves the configuration byte for byte as it was.
    EXPECT_EQ(wb.run("F T Esc Alt-X"), 0);
    EXPECT_EQ(read_file(wb.dir / "TARVEN.CFG"), config);

    // The pick list of templates opens on the Template field; BAD.TPL comes first. A faulty
    // template leaves the template in force, the catalog and the configuration as they were.
    write_file(wb.dir / "BAD.TPL", "-[,1\r\n");
    // The first Enter picks BAD.TPL from the list, the second confirms, and the third dismisses
    // the template's error. The catalog stays loaded and the configuration never names BAD.TPL.
    EXPECT_EQ(wb.run("Alt-O Enter F T Tab #templates Enter Enter Enter #refused Alt-X"), 0);
    EXPECT_THAT(wb.row("templates", 9), Shows(HasSubstr("BAD.TPL")));
    EXPECT_TRUE(wb.ever_showed("Missing or zero value in template."));
    EXPECT_THAT(wb.row("refused", 24), Shows(HasSubstr("LIB.CAT")));
    EXPECT_THAT(read_file(wb.dir / "TARVEN.CFG"), Not(HasSubstr("BAD.TPL")));

    // A template the configuration names but that cannot be read (gone, or faulty) gives way
    // to the standard template at start, with a word of which file and where it is named.
    struct Case {
        std::string name;
        std::string keys; // the faulty template's own message comes first
    } cases[] = {{"GONE.TPL", "Enter"}, {"BAD.TPL", "Enter Enter"}, {"PIPE.TPL", "Enter"}};
    // The third case is a FIFO, a file that exists but is not a regular file. It must be refused
    // like a missing or faulty template.
    ASSERT_EQ(::mkfifo((wb.dir / "PIPE.TPL").c_str(), 0600), 0);
    for (const Case& c : cases) {
        write_file(wb.dir / "TARVEN.CFG",
                   "PATH=" + wb.dir / "LIB.CAT" + "\r\nTPL=" + wb.dir / c.name + "\r\n");
        // BAD.TPL's own error message needs an Enter before the start-up warning; the others need
        // only one.
        EXPECT_EQ(wb.run(c.keys + " Alt-O Enter #opened Alt-X"), 0) << c.name;
        // The warning is wrapped at the screen's width.
        EXPECT_TRUE(wb.ever_showed("Template " + wb.shown(c.name) + " cannot be read (TPL= in"));
        EXPECT_TRUE(wb.ever_showed(wb.shown("TARVEN.CFG") + "). Using TARVSTD.TPL."));
        EXPECT_THAT(wb.row("opened", 24), Shows(HasSubstr("     3 Entries"))) << c.name;
    }
}

TEST_F(Workbench, SmallScreenIsRefusedPlainly) {
    // A 24-row screen is one row short. The refusal stays up through "x" until the Resize to 25 by
    // 80 brings up the main screen.
    EXPECT_EQ(wb.run("#too-small x Resize(25,80) #resized Alt-X", 24, 80), 0);
    EXPECT_THAT(wb.row("too-small", 0),
                Shows(HasSubstr("TARVEN needs a screen of at least 80 columns and 25 rows")));
    EXPECT_THAT(wb.row("resized", 24), Shows(HasSubstr("F1 - HELP")));
}

} // namespace
} // namespace tarv::test
