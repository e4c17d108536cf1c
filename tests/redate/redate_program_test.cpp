// The real redate binary: its usage text, and smoke runs in a terminal (tmux).

#include "stamp_helpers.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

#include <gtest/gtest.h>

namespace tarv::test {
namespace {

const std::string kRedate = std::string(TARV_BIN_DIR) + "/redate";

// With no arguments the program prints its format line and exits with status 1.
TEST(RedateProgram, WithoutAParameterPrintsItsFormat) {
    TempDir dir;
    const auto r = run_program(kRedate, {}, std::filesystem::path(dir.path()).string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\n Format: REDATE [d:][path]filename\n");
}

// run_program gives it no terminal, so it stops with status 1 and a message that mentions
// "terminal".
TEST(RedateProgram, WithoutATerminalSaysSo) {
    TempDir dir;
    const auto r = run_program(kRedate, {"A.TXT"}, std::filesystem::path(dir.path()).string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("terminal"), std::string::npos);
}

class RedateInTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        const auto found = find_tmux();
        if (!found)
            GTEST_SKIP() << "tmux is not installed: the terminal smoke test is skipped";
        tmux = *found;
    }
    std::string tmux;
    TempDir dir;
};

TEST_F(RedateInTerminal, TypeADateInUtf8) {
    const std::string path = dir / "a.txt";
    write_file(path, "x");
    set_mtime(path, {1995, 3, 3, 14, 7, 31});
    TmuxSession t(tmux, std::filesystem::path(dir.path()).string());
    // "echo EXIT=$?; sleep 60" keeps the pane open once redate ends, so its exit status and last
    // screen can still be read. C.UTF-8 lets the box characters come out as UTF-8.
    ASSERT_TRUE(t.start(kRedate + " a.txt; echo EXIT=$?; sleep 60", "C.UTF-8")) << t.error();
    ASSERT_TRUE(t.wait_for("│ Now: 03/03/95 14:07 │")) << t.screen();
    EXPECT_NE(t.screen().find("┌─────────────────────┐"), std::string::npos);
    // Ten digits fill all five fields; the seconds, 31, are kept, as the mtime check at the end
    // shows.
    t.type("1231052359");
    ASSERT_TRUE(t.wait_for("New: 12/31/05 23:59")) << t.screen();
    t.keys({"Enter"});
    ASSERT_TRUE(t.wait_for("EXIT=0")) << t.screen();
    const std::string shown = t.screen();
    EXPECT_NE(shown.find("File A.TXT\nFile date/time now set to 12/31/05 23:59\n"),
              std::string::npos)
        << shown;
    EXPECT_EQ(mtime(path), (LocalTime{2005, 12, 31, 23, 59, 31}));
}

TEST_F(RedateInTerminal, EscInTheCLocale) {
    const std::string path = dir / "b.txt";
    write_file(path, "x");
    set_mtime(path, {1999, 12, 31, 23, 58, 0});
    TmuxSession t(tmux, std::filesystem::path(dir.path()).string());
    // The quotes keep the shell from expanding the pattern, so redate does the matching itself and
    // finds b.txt under "*.TXT" in the plain C locale.
    ASSERT_TRUE(t.start(kRedate + " '*.TXT'; echo EXIT=$?; sleep 60", "C")) << t.error();
    ASSERT_TRUE(t.wait_for("Now: 12/31/99 23:58")) << t.screen();
    // A half-typed date followed by Escape ends the run with status 0 and leaves the stamp as it
    // was.
    t.type("0101");
    t.keys({"Escape"});
    ASSERT_TRUE(t.wait_for("EXIT=0")) << t.screen();
    EXPECT_NE(t.screen().find("Operation aborted, B.TXT date not changed."), std::string::npos)
        << t.screen();
    EXPECT_EQ(mtime(path), (LocalTime{1999, 12, 31, 23, 58, 0}));
}

} // namespace
} // namespace tarv::test
