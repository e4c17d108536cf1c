#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <string>

#include "platform/child_process.hpp"
#include "platform/signals.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

using How = ChildEnd::How;

TEST(ChildProcess, HowTheChildEndedComesBack) {
    struct Case {
        ChildEnd end;
        How how;
        int code;
    };
    const Case cases[] = {
        {run_and_wait({"sh", "-c", "exit 3"}, ChildTerminal::Detached), How::Exited, 3},
        {run_and_wait({"/no/such/program"}, ChildTerminal::Detached), How::NotStarted, 0},
        {run_and_wait({}, ChildTerminal::Detached), How::NotStarted, 0},
        {run_command_line("exit 5", ChildTerminal::Detached), How::Exited, 5},
        {run_command_line("true", ChildTerminal::Detached), How::Exited, 0},
        {run_command_line("kill -TERM $$", ChildTerminal::Detached), How::Signalled, SIGTERM},
        {run_command_line("kill -KILL $$", ChildTerminal::Detached), How::Signalled, SIGKILL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.end.how, c.how);
        EXPECT_EQ(c.end.code, c.code);
    }
}

TEST(ChildProcess, DetachedChildReadsNothingAndWritesNowhere) {
    test::TempDir dir;
    // Standard input is empty: read fails at once instead of waiting for the terminal.
    EXPECT_TRUE(
        run_command_line("read line; echo \"$?\" > " + dir / "status", ChildTerminal::Detached)
            .exited_with(0));
    EXPECT_EQ(test::read_file(dir / "status"), "1\n");
}

// Ctrl-C and Ctrl-\ on the terminal go to the whole foreground group: while a child runs they
// must end the child only. Were they not ignored here, this test program would end.
TEST(ChildProcess, InterruptsWhileTheChildRunsReachOnlyTheChild) {
    EXPECT_TRUE(
        run_command_line("kill -INT $PPID; kill -QUIT $PPID; exit 7", ChildTerminal::Detached)
            .exited_with(7));
    const ChildEnd end = run_command_line("kill -INT $$; exit 7", ChildTerminal::Detached);
    EXPECT_EQ(end.how, How::Signalled);
    EXPECT_EQ(end.code, SIGINT);
}

// The signals the child starts with ignored, from its own /proc status.
std::uint64_t ignored_in_child() {
    test::TempDir dir;
    run_command_line("exec grep SigIgn: /proc/self/status > " + dir / "status",
                     ChildTerminal::Detached);
    const std::string line = test::read_file(dir / "status");
    return std::stoull(line.substr(line.find(':') + 1), nullptr, 16);
}

bool has(std::uint64_t mask, int sig) {
    return (mask >> (sig - 1)) & 1u;
}

// An ignored signal is inherited across exec: what this program ignores of its own accord (the
// file-size signal; the interrupts while it waits) the child gets back at its default action,
// while a signal the program was started with ignored (nohup, a background job) stays ignored.
TEST(ChildProcess, ChildStartsWithTheSignalsIgnoredHereAtTheirDefault) {
    ignore_file_size_signal();
    const std::uint64_t ignored = ignored_in_child();
    EXPECT_FALSE(has(ignored, SIGXFSZ));
    EXPECT_FALSE(has(ignored, SIGINT));
    EXPECT_FALSE(has(ignored, SIGQUIT));

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction old {};
    ::sigaction(SIGINT, &ignore, &old);
    const std::uint64_t started_ignored = ignored_in_child();
    ::sigaction(SIGINT, &old, nullptr);
    EXPECT_TRUE(has(started_ignored, SIGINT));
    EXPECT_FALSE(has(started_ignored, SIGQUIT));
}

TEST(ChildProcess, CommandInterpreterFromTheEnvironment) {
    struct Case {
        std::optional<std::string> comspec;
        std::optional<std::string> shell;
        std::string expected;
    };
    const Case cases[] = {
        {"/bin/bash", "/bin/zsh", "/bin/bash"},
        {std::nullopt, "/bin/zsh", "/bin/zsh"},
        {std::nullopt, std::nullopt, "/bin/sh"},
    };
    for (const Case& c : cases) {
        test::ScopedEnv comspec("COMSPEC", c.comspec);
        test::ScopedEnv shell("SHELL", c.shell);
        EXPECT_EQ(command_interpreter(), c.expected);
    }
}

} // namespace
} // namespace tarv::platform
