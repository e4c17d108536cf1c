#include <gtest/gtest.h>

#include "platform/child_process.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

TEST(ChildProcess, ExitStatusComesBack) {
    EXPECT_EQ(run_and_wait({"sh", "-c", "exit 3"}, ChildTerminal::Detached), 3);
    EXPECT_EQ(run_and_wait({"/no/such/program"}, ChildTerminal::Detached), -1);
    EXPECT_EQ(run_and_wait({}, ChildTerminal::Detached), -1);
    EXPECT_EQ(run_command_line("exit 5", ChildTerminal::Detached), 5);
    EXPECT_EQ(run_command_line("kill -TERM $$", ChildTerminal::Detached), -1);
}

TEST(ChildProcess, DetachedChildReadsNothingAndWritesNowhere) {
    test::TempDir dir;
    // Standard input is empty: read fails at once instead of waiting for the terminal.
    EXPECT_EQ(
        run_command_line("read line; echo \"$?\" > " + dir / "status", ChildTerminal::Detached), 0);
    EXPECT_EQ(test::read_file(dir / "status"), "1\n");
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
