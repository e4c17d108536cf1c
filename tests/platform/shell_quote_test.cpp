/*
 * Checks that quote_for_shell turns any text into one shell word that gives the text back
 * unchanged. Each text is passed twice to printf through run_command_line, and the output file
 * must hold it exactly. The texts include blanks, quotes, globs, a newline, a leading dash and
 * command substitutions; those substitutions would create "pwned" if the shell ran them.
 * max_command_line_length is also checked to exceed 4096 bytes.
 */
#include <gtest/gtest.h>

#include "platform/child_process.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

// Whatever a text holds, the shell hands it to a program as one word, unchanged.
TEST(ShellQuote, TheShellGivesBackTheText) {
    test::TempDir dir;
    const std::string texts[] = {
        "",     "plain", "two  blanks", "TARVIX.$$W",   "$(touch pwned)", "`touch pwned`",
        "it's", "''",    "a\\b\"c",     "; rm -rf x #", "*?[a]~",         "line\nbreak",
        "-n",
    };
    for (const std::string& text : texts) {
        const std::string out = dir / "out";
        const std::string line =
            "printf '%s|' " + quote_for_shell(text) + " " + quote_for_shell(text) + " > " + out;
        // The shell must finish with exit status 0, so no quoting broke the command line.
        EXPECT_TRUE(run_command_line(line, ChildTerminal::Detached).exited_with(0)) << text;
        EXPECT_EQ(test::read_file(out), text + "|" + text + "|") << text;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    EXPECT_GT(max_command_line_length(), 4096u);
}

} // namespace
} // namespace tarv::platform
