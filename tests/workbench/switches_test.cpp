/*
 * Checks parse_switches on a table of argument lists, case by case, for which of plain_output and
 * monochrome end up set: B or M after slashes, dashes or nothing picks a switch, as does "//--m";
 * "/X", "-/b" and an empty argument set neither.
 */
#include <gtest/gtest.h>

#include "workbench/session/switches.hpp"

namespace tarv::workbench {
namespace {

TEST(Switches, FirstLetterAfterSlashesAndDashesPicksTheSwitch) {
    struct Case {
        std::vector<std::string> args;
        bool plain;
        bool mono;
    };
    const Case cases[] = {
        {{}, false, false},     {{"/B"}, true, false},         {{"-b"}, true, false},
        {{"B"}, true, false},   {{"/Bios"}, true, false},      {{"-m"}, false, true},
        {{"/X"}, false, false}, {{"//--m", "/b"}, true, true}, {{"-/b"}, false, false},
        {{""}, false, false},
    };
    // Each case is printed with its arguments on failure, since several share the same expected
    // flags.
    for (const Case& c : cases) {
        const Switches s = parse_switches(c.args);
        EXPECT_EQ(s.plain_output, c.plain) << testing::PrintToString(c.args);
        EXPECT_EQ(s.monochrome, c.mono) << testing::PrintToString(c.args);
    }
}

} // namespace
} // namespace tarv::workbench
