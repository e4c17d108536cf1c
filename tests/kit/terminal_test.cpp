// The terminal back end in a real terminal (tmux): keys as the terminal sends them, resize,
// suspend and resume, and the terminal put back when a signal ends the program.

#include "support/temp_dir.hpp"
#include "support/tmux_session.hpp"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>

namespace tarv::test {
namespace {

class KitInTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        const auto found = find_tmux();
        if (!found)
            GTEST_SKIP() << "tmux is not installed: the terminal tests are skipped";
        tmux = *found;
    }
    std::unique_ptr<TmuxSession> start(const std::string& term, const std::string& lang = "C.UTF-8",
                                       const std::string& after = "") {
        auto t = std::make_unique<TmuxSession>(tmux, std::filesystem::path(dir.path()).string());
        // tmux gives its panes its own TERM: the program gets the type under test from the shell.
        const std::string command =
            "TERM=" + term + " " + KIT_KEY_ECHO + "; echo EXIT=$?" + after + "; sleep 60";
        EXPECT_TRUE(t->start(command, lang, term)) << t->error();
        EXPECT_TRUE(t->wait_for("key echo")) << t->screen();
        return t;
    }
    std::string tmux;
    TempDir dir;
};

struct SentKey {
    const char* tmux_name;
    const char* shown;
};

// Sent one at a time; each must arrive as the PC key value.
const SentKey kKeys[] = {
    {"F1", "KEY 3B00"},         {"PageUp", "KEY 4900"}, {"PageDown", "KEY 5100"},
    {"Home", "KEY 4700"},       {"End", "KEY 4F00"},    {"C-PageUp", "KEY 8400"},
    {"C-PageDown", "KEY 7600"}, {"M-o", "KEY 1800"},    {"M-x", "KEY 2D00"},
    {"C-s", "KEY 1F13"},        {"Escape", "KEY 011B"}, {"Enter", "KEY 1C0D"},
    {"Tab", "KEY 0F09"},        {"BTab", "KEY 0F00"},   {"Up", "KEY 4800"},
    {"Down", "KEY 5000"},       {"Left", "KEY 4B00"},   {"Right", "KEY 4D00"},
    {"DC", "KEY 5300"},         {"IC", "KEY 5200"},     {"BSpace", "KEY 0E08"},
    {"F10", "KEY 4400"},        {"a", "KEY 1E61"},
};

TEST_F(KitInTerminal, KeysArriveAsPcKeyValues) {
    // With xterm-256color Home and End, with screen Ctrl-PgUp and Ctrl-PgDn come undecoded by
    // the terminal description: the kit's own sequences catch them.
    for (const char* term : {"tmux-256color", "xterm-256color", "screen"}) {
        auto t = start(term);
        for (const auto& k : kKeys) {
            t->keys({k.tmux_name});
            EXPECT_TRUE(t->wait_for(k.shown)) << term << " " << k.tmux_name << "\n" << t->screen();
        }
        t->keys({"q"});
        EXPECT_TRUE(t->wait_for("EXIT=0")) << term << "\n" << t->screen();
    }
}

TEST_F(KitInTerminal, TypedUnicodeComesBackAsCp437) {
    auto t = start("tmux-256color");
    t->type("\xC3\xBC"); // u with diaeresis
    EXPECT_TRUE(t->wait_for("KEY 0081")) << t->screen();
    EXPECT_NE(t->screen().find("░▒▓ key echo"), std::string::npos) << t->screen();
}

TEST_F(KitInTerminal, ResizeIsSeen) {
    auto t = start("tmux-256color");
    t->resize(100, 30);
    // tmux may hand the new size to the pane after it has passed on a key sent at once, and the
    // program learns of it at its next read: ask again until the new size is shown.
    bool seen = false;
    for (int i = 0; i < 10 && !seen; ++i) {
        t->keys({"F10"});
        seen = t->wait_for("SIZE 30x100", 10);
    }
    EXPECT_TRUE(seen) << t->screen();
}

TEST_F(KitInTerminal, SuspendAndResumeRepaint) {
    auto t = start("tmux-256color");
    t->keys({"s"});
    EXPECT_TRUE(t->wait_for("KEY 1F73")) << t->screen();
    EXPECT_TRUE(t->wait_for("key echo")) << t->screen();
    t->keys({"q"});
    EXPECT_TRUE(t->wait_for("EXIT=0")) << t->screen();
}

TEST_F(KitInTerminal, PlainAsciiDrawing) {
    auto t = start("tmux-256color");
    t->keys({"b"});
    EXPECT_TRUE(t->wait_for("+------------------+")) << t->screen();
    EXPECT_TRUE(t->wait_for("|### key echo")) << t->screen();
}

TEST_F(KitInTerminal, NonUtf8LocaleDrawsWithTheLineSet) {
    auto t = start("tmux-256color", "C");
    // The terminal's line-drawing set: capture shows its ASCII codes.
    EXPECT_NE(t->screen().find("lqqqqqqqqqqqqqqqqqqk"), std::string::npos) << t->screen();
    t->keys({"q"});
    EXPECT_TRUE(t->wait_for("EXIT=0")) << t->screen();
}

TEST_F(KitInTerminal, SignalPutsTheTerminalBack) {
    auto t =
        start("tmux-256color", "C.UTF-8", "; stty -a | tr ' ;' '\\n\\n' | grep -x -- '-\\?icanon'");
    const pid_t child = t->child_pid();
    ASSERT_GT(child, 0);
    ASSERT_EQ(::kill(child, SIGTERM), 0);
    ASSERT_TRUE(t->wait_for("EXIT=143")) << t->screen();
    // stty then shows canonical input on again ("-icanon" would mean raw mode stayed).
    EXPECT_TRUE(t->wait_for("\nicanon")) << t->screen();
    const std::string shown = t->screen();
    EXPECT_EQ(shown.find("key echo"), std::string::npos) << shown; // back from the full screen
}

} // namespace
} // namespace tarv::test
