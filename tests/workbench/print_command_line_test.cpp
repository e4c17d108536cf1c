/*
 * Tests print_command_line, which puts the file name in single quotes in place of each lower-case
 * %s and writes an inner quote as '\''. Other percent sequences, %S and a lone % are left as
 * typed; in %%s only the %s is replaced.
 */
#include <gtest/gtest.h>

#include "workbench/catalog/print_command_line.hpp"

namespace tarv::workbench {
namespace {

TEST(PrintCommandLine, EveryPercentSNamesTheFileQuoted) {
    struct Case {
        const char* command;
        const char* file;
        const char* line;
    };
    const Case cases[] = {
        {"lpr %s", "/tmp/TARVIX.$$W", "lpr '/tmp/TARVIX.$$W'"},
        {"pr %s|lpr -T %s", "/a b/W", "pr '/a b/W'|lpr -T '/a b/W'"},
        {"lpr -o 100% %d %%s %", "/x", "lpr -o 100% %d %'/x' %"},
        {"echo done", "/x", "echo done"},
        {"cat %s", "/it's/W", "cat '/it'\\''s/W'"},
        {"%S %", "/x", "%S %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(print_command_line(c.command, c.file), c.line) << c.command;
}

} // namespace
} // namespace tarv::workbench
