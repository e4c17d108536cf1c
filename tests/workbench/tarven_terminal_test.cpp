// The real tarven binary in a terminal (tmux): a catalog opened and browsed, the screen following
// the terminal's size, the normal end, a signal that ends it with its index removed, and
// terminals it cannot run in.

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
        ASSERT_TRUE(session->start(dir / "tarven; echo \"STATUS=$?\"; sleep 30", "C.UTF-8"))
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
    bool index_exists() const { return std::filesystem::exists(dir / "TARVIX.$"); }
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
