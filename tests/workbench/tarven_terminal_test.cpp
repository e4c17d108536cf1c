// The real tarven binary in a terminal (tmux): a catalog opened and browsed, the screen following
// the terminal's size, the normal end, a signal that ends it with its index removed, Ctrl-C as a
// key (at the menu and while a print command runs), and terminals it cannot run in.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

namespace tarv::test {
namespace {

class TarvenInTerminal : public ::testing::Test {
protected:
    // What the pane's shell starts tarven through (a limit on it, say).
    virtual std::string launcher() const { return ""; }

    void SetUp() override {
        const auto found = find_tmux();
        if (!found)
            GTEST_SKIP() << "tmux is not installed: the terminal smoke test is skipped";
        // A program directory of its own, so the configuration and index stay in it.
        for (const char* name : {"tarven", "TARVSTD.TPL", "TARVEN.HLP"})
            std::filesystem::copy_file(std::string(TARV_BIN_DIR) + "/" + name, dir / name);
        std::filesystem::copy_file(std::string(TARV_SOURCE_DIR) + "/data/SAMPLE.CAT",
                                   dir / "SAMPLE.CAT");
        write_file(dir / "TARVEN.CFG", "PATH=" + dir / "SAMPLE.CAT" + "\r\n");
        session.emplace(*found, dir.path());
        ASSERT_TRUE(
            session->start(launcher() + dir / "tarven; echo \"STATUS=$?\"; sleep 30", "C.UTF-8"))
            << session->error();
        ASSERT_TRUE(session->wait_for("F1 - HELP"));
    }
    void open_sample() {
        session->keys({"M-o"});
        ASSERT_TRUE(session->wait_for("OPEN CATALOG"));
        session->keys({"Enter"});
        ASSERT_TRUE(session->wait_for("entries rejected"));
        session->keys({"Enter"});
        ASSERT_TRUE(session->wait_for("36 Entries"));
    }
    // Delete matching takes the one entry holding "Extended DIR": a change not saved yet.
    void delete_one_entry() {
        session->keys({"d"});
        ASSERT_TRUE(session->wait_for("Delete matching"));
        session->keys({"m"});
        ASSERT_TRUE(session->wait_for("Enter search string"));
        session->type("Extended DIR");
        session->keys({"Enter"});
        ASSERT_TRUE(session->wait_for("Delete? (Y/N)"));
        session->keys({"y"});
        ASSERT_TRUE(session->wait_for("35 Entries"));
        session->keys({"End"});
        ASSERT_TRUE(session->wait_for("Deleted 1 entries."));
        session->keys({"Enter"});
        ASSERT_TRUE(wait_until_gone("Deleted 1 entries."));
    }
    bool index_exists() const { return std::filesystem::exists(dir / "TARVIX.$"); }
    // Polls until the screen no longer holds `text` (about five seconds).
    bool wait_until_gone(const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            if (session->screen().find(text) == std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The pane's rows as text.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        std::istringstream lines(session->screen());
        for (std::string line; std::getline(lines, line);)
            out.push_back(line);
        return out;
    }
    // Polls until the pane has `count` rows and the last one holds `text` (about five seconds).
    bool last_row_shows(std::size_t count, const std::string& text) {
        for (int i = 0; i < 100; ++i) {
            const std::vector<std::string> now = rows();
            if (now.size() == count && now.back().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    TempDir dir;
    std::optional<TmuxSession> session;
};

TEST_F(TarvenInTerminal, OpensBrowsesAndEndsThroughExit) {
    open_sample();
    EXPECT_TRUE(index_exists());
    session->keys({"v"});
    ASSERT_TRUE(session->wait_for("View Newer"));
    session->keys({"Enter"});
    ASSERT_TRUE(session->wait_for("TOOLS.ZIP/Bin"));
    session->keys({"End"});
    ASSERT_TRUE(session->wait_for("Entry     36"));
    session->keys({"Escape"});
    ASSERT_TRUE(session->wait_for("                F1 - HELP"));
    session->keys({"M-x"});
    EXPECT_TRUE(session->wait_for("STATUS=0"));
    EXPECT_FALSE(index_exists());
}

TEST_F(TarvenInTerminal, ScreenFollowsTheTerminalSizeWithoutAKey) {
    open_sample();
    session->resize(100, 30);
    EXPECT_TRUE(last_row_shows(30, "36 Entries")) << session->screen();
    EXPECT_NE(rows().back().find("F1 - HELP"), std::string::npos) << session->screen();
    session->resize(70, 20);
    EXPECT_TRUE(session->wait_for("TARVEN needs a screen")) << session->screen();
    session->resize(80, 25);
    EXPECT_TRUE(last_row_shows(25, "36 Entries")) << session->screen();
    session->keys({"M-x"});
    EXPECT_TRUE(session->wait_for("STATUS=0"));
}

// Alt-X while the screen is too small ends the program, and the terminal is given back.
TEST_F(TarvenInTerminal, AltXLeavesWhileTheScreenIsTooSmall) {
    open_sample();
    session->resize(70, 20);
    ASSERT_TRUE(session->wait_for("press Alt-X to leave")) << session->screen();
    session->keys({"M-x"});
    EXPECT_TRUE(session->wait_for("STATUS=0")) << session->screen();
    EXPECT_FALSE(index_exists());
}

TEST_F(TarvenInTerminal, HelpAboutAndExitLeaveTheTerminalAsItWas) {
    session->keys({"f"});
    ASSERT_TRUE(session->wait_for("Print using (ALT-U)"));
    session->keys({"F1"});
    ASSERT_TRUE(session->wait_for("[ Help ]"));
    session->keys({"Escape"});
    // A letter right behind Esc would arrive as Alt and the letter.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    session->keys({"a"});
    ASSERT_TRUE(session->wait_for("TARVEN v1.3 - February, 1993"));
    session->keys({"Enter"});
    session->keys({"M-x"});
    ASSERT_TRUE(session->wait_for("STATUS=0"));
    // Typed text is echoed again: the terminal is back in its ordinary modes.
    session->type("TYPED AFTERWARDS");
    EXPECT_TRUE(session->wait_for("TYPED AFTERWARDS"));
}

TEST_F(TarvenInTerminal, SignalEndsItWithTheIndexRemoved) {
    open_sample();
    const pid_t pid = session->child_pid();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(session->wait_for("STATUS=143"));
    EXPECT_FALSE(index_exists());
}

// Alt-Backspace as the terminal sends it takes the Delete back, mark and all; the undo file
// beside the index goes when a signal ends the workbench.
TEST_F(TarvenInTerminal, AltBackspaceUndoesAndASignalRemovesTheUndoFile) {
    open_sample();
    ASSERT_NO_FATAL_FAILURE(delete_one_entry());
    EXPECT_TRUE(session->wait_for("SAMPLE.CAT*"));
    session->keys({"M-BSpace"});
    EXPECT_TRUE(session->wait_for("36 Entries")) << session->screen();
    EXPECT_TRUE(wait_until_gone("SAMPLE.CAT*")) << session->screen();
    ASSERT_NO_FATAL_FAILURE(delete_one_entry());
    ASSERT_TRUE(std::filesystem::exists(dir / "TARVIX.$$U"));
    ::kill(session->child_pid(), SIGTERM);
    EXPECT_TRUE(session->wait_for("STATUS=143"));
    EXPECT_FALSE(index_exists());
    EXPECT_FALSE(std::filesystem::exists(dir / "TARVIX.$$U"));
}

// Ctrl-C is Esc in the workbench, never the end of it: an unsaved Delete survives it at the menu
// and at Exit's prompt.
TEST_F(TarvenInTerminal, CtrlCIsEscAndLosesNoChanges) {
    open_sample();
    ASSERT_NO_FATAL_FAILURE(delete_one_entry());

    // A pull-down closes as on Esc; at the bar the screen is drawn anew.
    session->keys({"f"});
    ASSERT_TRUE(session->wait_for("Print using (ALT-U)")) << session->screen();
    session->keys({"C-c"});
    EXPECT_TRUE(wait_until_gone("Print using (ALT-U)")) << session->screen();
    session->keys({"C-c"});
    session->keys({"C-c"});
    EXPECT_TRUE(session->wait_for("35 Entries"));
    EXPECT_EQ(session->screen().find("STATUS="), std::string::npos) << session->screen();

    // At Exit's prompt it goes back to the menu, as Esc does.
    session->keys({"M-x"});
    ASSERT_TRUE(session->wait_for("SAMPLE.CAT not saved.  Save it now? (Y/N)"));
    session->keys({"C-c"});
    EXPECT_TRUE(wait_until_gone("not saved")) << session->screen();
    session->keys({"M-x"});
    ASSERT_TRUE(session->wait_for("SAMPLE.CAT not saved.  Save it now? (Y/N)"));
    session->keys({"n"});
    EXPECT_TRUE(session->wait_for("STATUS=0"));
}

// Ctrl-C while a print command runs ends the command only: the workbench takes its screen back,
// says the command did not finish, and goes on; the work file is removed.
TEST_F(TarvenInTerminal, CtrlCEndsOnlyThePrintCommand) {
    open_sample();
    session->keys({"M-u"});
    ASSERT_TRUE(session->wait_for("PRINT USING"));
    session->keys({"C-y"});
    // The field shows START''ED: only the running command shows STARTED.
    session->type("echo START''ED; sleep 30; cat %s");
    session->keys({"Enter"});
    ASSERT_TRUE(session->wait_for("STARTED")) << session->screen();
    session->keys({"C-c"});
    EXPECT_TRUE(session->wait_for("Print command failed (signal 2)")) << session->screen();
    EXPECT_TRUE(session->wait_for("36 Entries")) << session->screen();
    EXPECT_EQ(session->screen().find("STATUS="), std::string::npos) << session->screen();
    EXPECT_FALSE(std::filesystem::exists(dir / "TARVIX.$$W"));
    session->keys({"Enter"});
    EXPECT_TRUE(wait_until_gone("Print command failed")) << session->screen();
    session->keys({"M-x"});
    EXPECT_TRUE(session->wait_for("STATUS=0"));
}

// Under a file-size limit (ulimit -f) of 4000 bytes: the sample's index (2,232 bytes) fits,
// the saved catalog (some 8,000) does not. SIGXFSZ starts at its default action, whatever the
// test program passed down.
class TarvenUnderFileLimit : public TarvenInTerminal {
protected:
    std::string launcher() const override {
        return "prlimit --fsize=4000 env --default-signal=XFSZ ";
    }
    void SetUp() override {
        if (!find_program("prlimit"))
            GTEST_SKIP() << "prlimit is not installed: the file-size limit test is skipped";
        TarvenInTerminal::SetUp();
    }
};

// A write past the limit fails as on a full disk instead of ending the workbench with SIGXFSZ:
// the message, the catalog whole, the temporary catalog removed, and the workbench goes on.
TEST_F(TarvenUnderFileLimit, SaveThatDoesNotFitIsAWriteFailure) {
    const std::string catalog = read_file(dir / "SAMPLE.CAT");
    open_sample();
    ASSERT_NO_FATAL_FAILURE(delete_one_entry());
    session->keys({"M-s"});
    ASSERT_TRUE(session->wait_for("SAVE CATALOG"));
    session->keys({"Enter"});
    ASSERT_TRUE(session->wait_for("SAMPLE.CA$. Disk full?")) << session->screen();
    session->keys({"Enter"});
    EXPECT_TRUE(wait_until_gone("Disk full?"));
    EXPECT_TRUE(read_file(dir / "SAMPLE.CAT") == catalog);
    EXPECT_FALSE(std::filesystem::exists(dir / "SAMPLE.CA$"));
    EXPECT_TRUE(session->wait_for("35 Entries"));
    session->keys({"M-x"});
    ASSERT_TRUE(session->wait_for("SAMPLE.CAT not saved.  Save it now? (Y/N)"));
    session->keys({"n"});
    EXPECT_TRUE(session->wait_for("STATUS=0"));
    EXPECT_FALSE(index_exists());
}

TEST(TarvenTerminalType, TerminalsThatCannotCarryItAreRefusedWithTheReason) {
    const auto found = find_tmux();
    if (!found)
        GTEST_SKIP() << "tmux is not installed: the terminal smoke test is skipped";
    struct Case {
        const char* term; // as the shell sets it for the program
        const char* message;
    };
    const Case cases[] = {
        {"TERM=dumb", "tarven: this terminal (dumb) cannot place the cursor; run it in a full"},
        {"TERM=xyz-nosuch", "tarven: the terminal type 'xyz-nosuch' is unknown;"},
        {"TERM=", "tarven: the terminal type is unknown because TERM is not set;"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        TmuxSession session(*found, dir.path());
        const std::string command =
            std::string(c.term) + " " + TARV_BIN_DIR + "/tarven; echo \"STATUS=$?\"; sleep 30";
        ASSERT_TRUE(session.start(command, "C.UTF-8")) << session.error();
        EXPECT_TRUE(session.wait_for(c.message)) << c.term << "\n" << session.screen();
        EXPECT_TRUE(session.wait_for("STATUS=1")) << c.term << "\n" << session.screen();
    }
}

} // namespace
} // namespace tarv::test
