// Print and Print using end to end: the bytes that reach a port (a file named by TARVEN_<PORT>),
// the dialogs and the port pick list, printer faults, and the print command run on the work
// file.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "support/scoped_env.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The two header lines of entry `number` in the standard layout.
std::vector<std::string> header(int number) {
    // Padded with blanks to 16 characters, so "FILE10.ZIP/Bin" (14) gets two blanks and the Bytes
    // field always starts in the same column.
    std::string name = "FILE" + std::to_string(number) + ".ZIP/Bin";
    name.resize(16, ' ');
    return {"[71234,567]    Lib: 7", name + "Bytes:    100, Count:    1, 01-Feb-93"};
}

// The lines of an entry with `body` lines after its header, as a page row holds them.
std::vector<std::string> entry_rows(int number, int body) {
    std::vector<std::string> rows = header(number);
    // The empty third row, then body lines numbered from 2, so an entry has body + 2 rows: 13 for
    // kBody 11.
    rows.emplace_back();
    for (int i = 2; i <= body; ++i)
        rows.push_back("   Entry " + std::to_string(number) + " line " + std::to_string(i));
    return rows;
}

// The entry in the catalog: some lines carry trailing blanks, which never reach the printer.
std::string entry(int number, int body) {
    std::string text;
    int i = 0;
    for (const std::string& row : entry_rows(number, body))
        text += row + (++i % 3 == 0 ? "   \r\n" : "\r\n");
    return text;
}

// Ten entries of 13 lines: 130 lines in all.
constexpr int kEntries = 10;
constexpr int kBody = 11;

std::vector<std::string> all_rows() {
    std::vector<std::string> rows;
    for (int n = 1; n <= kEntries; ++n) {
        for (std::string& row : entry_rows(n, kBody))
            rows.push_back(std::move(row));
    }
    return rows;
}

// Rows [from, to) as one page's text: lines apart by "\r\n" sent through a text-mode stream,
// so CR CR LF.
std::string page(const std::vector<std::string>& rows, std::size_t from, std::size_t to) {
    // The separator goes before every row but the first, so a page ends with no line end; callers
    // add "\r\f" between pages and "\f" after the last.
    std::string text;
    for (std::size_t i = from; i < to; ++i)
        text += (i > from ? "\r\r\n" : "") + rows[i];
    return text;
}

// Files cannot grow past a size while it lives: a write beyond fails as on a full device.
class ScopedFileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit is lowered, so a write past the limit fails with an
    // error instead of killing the test process. Only the soft limit changes.
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit, then the earlier handler, undoing the constructor in reverse
    // order.
    ~ScopedFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the limit and handler a second time when it is destroyed.
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

class PrintCommands : public ::testing::Test {
protected:
    // wb is declared before lpt1_, so it is built first and wb.dir is ready when the LPT1 variable
    // is set.
    PrintCommands() : lpt1_("TARVEN_LPT1", wb.dir / "lpt1.prn") {
        std::string catalog;
        for (int n = 1; n <= kEntries; ++n)
            catalog += entry(n, kBody);
        write_file(wb.dir / "LIB.CAT", catalog);
        wb.configure_catalog("LIB.CAT");
    }
    // An empty optional means the port file was never created, which tells "nothing printed" apart
    // from an empty print.
    std::optional<std::string> printed(const char* file = "lpt1.prn") const {
        if (!fs::exists(wb.dir / file))
            return std::nullopt;
        return read_file(wb.dir / file);
    }
    std::string config() const { return read_file(wb.dir / "TARVEN.CFG"); }
    bool work_file_left() const {
        // Searches the whole test directory, including index directories made below it, and
        // compares in upper case so a lower-case name still counts.
        for (const auto& f : fs::recursive_directory_iterator(wb.dir.path())) {
            if (upper(f.path().filename().string()) == "TARVIX.$$W")
                return true;
        }
        return false;
    }

    WorkbenchRun wb;
    ScopedEnv lpt1_;
};

TEST_F(PrintCommands, PagesOfTheLengthGiven) {
    const std::vector<std::string> rows = all_rows();
    std::string one_per_page;
    // At one line per page, every row is followed by "\r\f", and one more "\f" comes after the
    // last.
    for (const std::string& row : rows)
        one_per_page += row + "\r\f";
    one_per_page += "\f";
    struct Case {
        const char* keys; // in the Print dialog
        const char* lines_setting;
        std::string bytes;
    };
    // The default of 60 splits the 130 rows into pages of 60, 60 and 10. A field of blanks is
    // saved as LINES=0 and prints like LINES=1.
    const Case cases[] = {
        {"Enter", "LINES=60\r\n",
         page(rows, 0, 60) + "\r\f" + page(rows, 60, 120) + "\r\f" + page(rows, 120, 130) + "\f"},
        {"'  1' Esc Enter", "LINES=1\r\n", one_per_page},
        {"'   ' Esc Enter", "LINES=0\r\n", one_per_page},
    };
    for (const Case& c : cases) {
        fs::remove(wb.dir / "lpt1.prn");
        EXPECT_EQ(wb.run("Alt-O Enter Alt-P " + std::string(c.keys) + " Alt-X"), 0) << c.keys;
        EXPECT_EQ(printed(), c.bytes) << c.keys;
        EXPECT_THAT(config(), HasSubstr(c.lines_setting)) << c.keys;
        EXPECT_THAT(config(), HasSubstr("PORT=LPT1\r\n")) << c.keys;
    }
}

TEST_F(PrintCommands, AnEntryLongerThanTheScreenPrintsWhole) {
    // Every line of every entry, whatever the screen's size; a file as the port takes each
    // print after the one before.
    write_file(wb.dir / "LIB.CAT", entry(1, 40) + entry(2, 2));
    std::vector<std::string> rows = entry_rows(1, 40);
    const std::vector<std::string> second = entry_rows(2, 2);
    rows.insert(rows.end(), second.begin(), second.end());
    // Entry 1 has 42 rows and entry 2 has 4, so the 46 rows fit on one page and the expected bytes
    // hold no page break.
    ASSERT_LT(rows.size(), 60u); // one page of the default length
    const std::string once = page(rows, 0, rows.size()) + "\f";
    EXPECT_EQ(wb.run("Alt-O Enter Alt-P Enter Alt-X", 30), 0);
    EXPECT_EQ(printed(), once);
    EXPECT_EQ(wb.run("Alt-O Enter Alt-P Enter Alt-X", 60, 200), 0);
    EXPECT_EQ(printed(), once + once);
}

TEST_F(PrintCommands, PortPickList) {
    // COM2's variable names its own file, so a print sent there never touches lpt1.prn.
    const ScopedEnv com2("TARVEN_COM2", wb.dir / "com2.prn");
    // The list opens with LPT1 on row 9; three Downs move to row 12, which holds COM2.
    const std::string keys =
        "Alt-O Enter Alt-P Tab #list Down Down Down Enter #chosen Enter "
        "Alt-P Tab #again Esc #kept Esc Alt-X";
    EXPECT_EQ(wb.run(keys), 0);
    // The list on rows 9 to 13, the current port under the selection bar.
    const auto highlighted = [this](std::string_view mark, int row, std::string_view port) {
        // Reads the screen as it stood at the step where the mark was recorded.
        const kit::Grid& grid = wb.backend->screen_at_step(*wb.backend->mark_step(mark));
        // Finds the first column on the row where the port's name appears and reports whether that
        // column's first cell carries attribute 0x4F; a name that is not on the row gives false.
        for (int col = 0; col + static_cast<int>(port.size()) <= grid.cols(); ++col) {
            bool here = true;
            for (std::size_t k = 0; k < port.size(); ++k)
                here = here && grid.at(row, col + static_cast<int>(k)).ch ==
                                   static_cast<std::uint8_t>(port[k]);
            if (here)
                return grid.at(row, col).attr == 0x4F;
        }
        return false;
    };
    EXPECT_TRUE(highlighted("list", 9, "LPT1"));
    // When the list first opens, COM2 is shown but not highlighted; once it is chosen, reopening
    // the list highlights it.
    EXPECT_FALSE(highlighted("list", 12, "COM2"));
    EXPECT_THAT(wb.row("chosen", 12), Shows(HasSubstr("Printer port:   COM2")));
    EXPECT_TRUE(highlighted("again", 12, "COM2"));
    EXPECT_THAT(wb.row("kept", 12), Shows(HasSubstr("Printer port:   COM2")));
    // The print went to COM2, so lpt1.prn is never created, and COM2's file ends with the last
    // entry's last row and a form feed.
    EXPECT_EQ(printed(), std::nullopt);
    EXPECT_THAT(printed("com2.prn"), ::testing::Optional(HasSubstr("Entry 10 line 11\f")));
    EXPECT_THAT(config(), HasSubstr("PORT=COM2\r\n"));
}

TEST_F(PrintCommands, PrinterFaults) {
    const std::vector<std::string> rows = all_rows();
    const std::string whole =
        page(rows, 0, 60) + "\r\f" + page(rows, 60, 120) + "\r\f" + page(rows, 120, 130) + "\f";
    // The limit holds for the whole run, so the index and configuration must fit under it; the
    // print, far longer than 1500 bytes, is cut there.
    constexpr rlim_t kRoom = 1500; // more than the index and the configuration take
    struct Case {
        const char* name;
        const char* device;             // nullptr: lpt1.prn, which cannot grow past kRoom
        const char* keys;               // after the dialog
        std::vector<const char*> asked; // marks where the fault prompt is up
        const char* after;              // the mark after the print
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"full device, Abort", "/dev/full", "#fault a #after", {"fault"}, "after", {}},
        {"full device, Retry fails again and asks again",
         "/dev/full",
         "#fault r #again a #after",
         {"fault", "again"},
         "after",
         {}},
        {"bytes up to the fault, then Abort: no form feed",
         nullptr,
         "#fault A #after",
         {"fault"},
         "after",
         whole.substr(0, kRoom)},
        {"Retry, then Abort",
         nullptr,
         "#fault R #again a #after",
         {"fault", "again"},
         "after",
         whole.substr(0, kRoom)},
    };
    for (const Case& c : cases) {
        fs::remove(wb.dir / "lpt1.prn");
        // Each case either points LPT1 at /dev/full or limits file size, never both.
        std::optional<ScopedEnv> device;
        std::optional<ScopedFileSizeLimit> limit;
        if (c.device != nullptr)
            device.emplace("TARVEN_LPT1", c.device);
        else
            limit.emplace(kRoom);
        EXPECT_EQ(wb.run("Alt-O Enter Alt-P Enter " + std::string(c.keys) + " Alt-X"), 0) << c.name;
        // Lifted right after the run, so the next case's catalog, index and configuration writes
        // are not cut.
        limit.reset();
        for (const char* mark : c.asked) {
            EXPECT_THAT(wb.row(mark, 11), Shows(HasSubstr("LPT1 error. Not online? Out of paper?")))
                << c.name;
            EXPECT_THAT(wb.row(mark, 12), Shows(HasSubstr("A-Abort  R-Retry"))) << c.name;
        }
        // After the print, neither the fault prompt nor the printing message is still on screen.
        EXPECT_THAT(wb.row(c.after, 11), Shows(Not(HasSubstr("error")))) << c.name;
        EXPECT_THAT(wb.row(c.after, 12), Shows(Not(HasSubstr("Printing")))) << c.name;
        // The /dev/full cases hold no expected bytes, so their output is not compared.
        if (c.bytes) {
            EXPECT_EQ(printed(), c.bytes) << c.name;
        }
    }
}

TEST_F(PrintCommands, PortThatCannotBeOpened) {
    // The test checks that a failed open does not create the missing directory.
    const ScopedEnv device("TARVEN_LPT1", wb.dir / "no-such-dir/lpt1.prn");
    EXPECT_EQ(wb.run("Alt-O Enter Alt-P Enter #error Enter #after Alt-X"), 0);
    EXPECT_THAT(wb.row("error", 12), Shows(HasSubstr("ERROR opening LPT1")));
    EXPECT_THAT(wb.row("after", 12), Shows(Not(HasSubstr("ERROR"))));
    EXPECT_FALSE(fs::exists(wb.dir / "no-such-dir"));
}

TEST_F(PrintCommands, NothingLoadedNothingAsked) {
    // The catalog has no entry line, so Print and Print using open no dialog.
    write_file(wb.dir / "LIB.CAT", "no entries here\r\n");
    EXPECT_EQ(wb.run("Alt-O Enter #opened Enter Alt-P #print Alt-U #using Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("No entries loaded."));
    EXPECT_THAT(wb.row("print", 11), Shows(Not(HasSubstr("Lines per page"))));
    EXPECT_THAT(wb.row("using", 10), Shows(Not(HasSubstr("Enter DOS command"))));
    EXPECT_EQ(printed(), std::nullopt);
}

TEST_F(PrintCommands, EscInTheDialogsChangesNothing) {
    // This first run writes the configuration that the second run must leave unchanged.
    EXPECT_EQ(wb.run("Alt-O Enter Alt-X"), 0);
    const std::string before = config();
    const std::string keys =
        "Alt-O Enter Alt-P #print '  1' Esc Esc Alt-U #using Ctrl-End "
        "'echo x > " +
        wb.dir / "RAN" + "' Esc Alt-X";
    EXPECT_EQ(wb.run(keys), 0);
    EXPECT_THAT(wb.row("print", 11), Shows(HasSubstr("Lines per page:  60")));
    EXPECT_THAT(wb.row("print", 12), Shows(HasSubstr("Printer port:   LPT1")));
    EXPECT_THAT(wb.row("using", 10), Shows(HasSubstr("Enter DOS command to invoke your favorite")));
    EXPECT_THAT(wb.row("using", 13), Shows(HasSubstr("PRINT command or any other TSR program.")));
    // The default command, shown until Ctrl-End and typing replace it.
    EXPECT_THAT(wb.row("using", 14), Shows(HasSubstr("lpr %s")));
    EXPECT_EQ(config(), before);
    EXPECT_EQ(printed(), std::nullopt);
    EXPECT_FALSE(fs::exists(wb.dir / "RAN"));
}

TEST_F(PrintCommands, PrintUsingRunsTheCommandOnTheWorkFile) {
    std::string work_file_text;
    // The work file holds every row ended by CR LF and without the catalog's trailing blanks.
    for (const std::string& row : all_rows())
        work_file_text += row + "\r\n";
    // The work file lies in the index directory: names with blanks, quotes and shell characters
    // and in lower case must reach the command as they are.
    const std::string odd_dir = "odd dir $(touch pwned);'q`touch pwned`";
    struct Case {
        const char* name;
        std::optional<std::string> temp; // the index directory, below the test's
        std::string command;             // typed over the default
        const char* result_file;
        std::string result;
    };
    // The cat case reads the 130-line work file twice, so wc counts 260. The ls case prints the
    // work file's full path inside the odd directory.
    const Case cases[] = {
        {"a copy", std::nullopt, "cp %s " + wb.dir / "COPY.TXT", "COPY.TXT", work_file_text},
        {"no %s runs as typed", std::nullopt, "echo ran > " + wb.dir / "RAN.TXT", "RAN.TXT",
         "ran\n"},
        {"every %s, percent signs kept", std::nullopt, "cat %s %s | wc -l > " + wb.dir / "N%.TXT",
         "N%.TXT", "260\n"},
        {"a directory with shell characters", odd_dir, "ls %s > " + wb.dir / "NAME.TXT", "NAME.TXT",
         wb.dir / odd_dir + "/TARVIX.$$W\n"},
    };
    for (const Case& c : cases) {
        fs::remove(wb.dir / c.result_file);
        // Each case configures afresh and clears dirs, so a case with no temp runs with the
        // default directories.
        wb.configure_catalog("LIB.CAT");
        wb.dirs.reset();
        if (c.temp) {
            fs::create_directories(wb.dir / *c.temp);
            // The third path is the case's own directory, which is where the work file is written.
            wb.dirs = workbench::StartDirectories{wb.dir.path() + "/", wb.dir.path() + "/",
                                                  wb.dir / *c.temp + "/"};
        }
        const std::string keys = "Alt-O Enter Alt-U Ctrl-End '" + c.command + "' Enter #back Alt-X";
        EXPECT_EQ(wb.run(keys), 0) << c.name;
        EXPECT_EQ(read_file(wb.dir / c.result_file), c.result) << c.name;
        EXPECT_THAT(config(), HasSubstr("USING=" + c.command + "\r\n")) << c.name;
        EXPECT_FALSE(work_file_left()) << c.name;
        EXPECT_THAT(wb.row("back", 24), Shows(HasSubstr("F1 - HELP"))) << c.name;
        // The command runs between exactly one suspend and one resume of the screen.
        EXPECT_EQ(wb.backend->suspends(), 1) << c.name;
        EXPECT_EQ(wb.backend->resumes(), 1) << c.name;
    }
    // The $( ) and backquote in the directory name reached the shell as text, so none of the touch
    // commands in them ran.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(wb.dir / "pwned"));
    EXPECT_FALSE(fs::exists(wb.dir / (odd_dir + "/pwned")));
}

TEST_F(PrintCommands, APrintCommandThatFailsIsReportedWithItsLastErrorLine) {
    struct Case {
        std::string command;
        std::string shown;
    } cases[] = {
        {"echo first >&2; echo paper out >&2; exit 3",
         "Print command failed (status 3): paper out"},
        {"no-such-print-command %s", "Print command failed (status 127): "},
        {"kill -9 $$", "Print command failed (signal 9)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wb.run("Alt-O Enter Alt-U Ctrl-End '" + c.command + "' Enter #told Enter Alt-X"),
                  0)
            << c.command;
        // Once the message is dismissed, the main screen's help line is back.
        EXPECT_THAT(wb.row("told", 24), Shows(HasSubstr("F1 - HELP"))) << c.command; // back
        EXPECT_TRUE(wb.ever_showed(c.shown)) << c.command;
        EXPECT_FALSE(work_file_left()) << c.command;
    }
    // For the unknown command, the shell's own error line includes the command's name.
    EXPECT_TRUE(wb.ever_showed("no-such-print-command")); // the shell's own word
}

TEST_F(PrintCommands, PrintUsingFailuresLeaveNoWorkFileAndRunNothing) {
    const std::string ran = wb.dir / "RAN.TXT";
    {
        // A work file that cannot be written in full.
        const ScopedFileSizeLimit limit(1500);
        EXPECT_EQ(wb.run("Alt-O Enter Alt-U Ctrl-End 'touch " + ran +
                         " %s' Enter #error Enter "
                         "#after Alt-X"),
                  0);
    }
    EXPECT_THAT(wb.row("error", 12), Shows(HasSubstr("ERROR writing ")));
    EXPECT_THAT(wb.row("error", 12), Shows(HasSubstr("TARVIX.$$W. Disk full?")));
    EXPECT_FALSE(work_file_left());
    EXPECT_FALSE(fs::exists(ran));

    // A command line longer than the shell takes is refused whole, never cut.
    const std::string deep =
        std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f') + "/";
    fs::create_directories(wb.dir / deep);
    wb.configure_catalog("LIB.CAT");
    wb.dirs = workbench::StartDirectories{wb.dir.path() + "/", wb.dir.path() + "/", wb.dir / deep};
    std::string command = "touch " + ran + " ";
    while (command.size() < 1000)
        command += "%s";
    // The second Enter dismisses the message.
    EXPECT_EQ(wb.run("Alt-O Enter Alt-U Ctrl-End '" + command + "' Enter Enter Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("Print command too long."));
    EXPECT_FALSE(work_file_left());
    EXPECT_FALSE(fs::exists(ran));
}

} // namespace
} // namespace tarv::test
