// F1 in a dialog opened from the main menu shows the help of the item that opened it, however
// the item was chosen.

#include <gtest/gtest.h>

#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

TEST(MenuHelp, F1InTheAboutBoxShowsTheAboutTopic) {
    // File, then About by its hot letter (either case) or by a click on its row.
    for (const char* choose : {"F A", "F a", "F Click(9,3)"}) {
        WorkbenchRun wb;
        EXPECT_EQ(wb.run(std::string(choose) + " F1 Esc Enter Esc Alt-X"), 0) << choose;
        EXPECT_TRUE(wb.ever_showed("TARVEN v1.3 - February, 1993")) << choose;
        EXPECT_TRUE(wb.ever_showed("Shows the program's name and version.")) << choose;
        EXPECT_FALSE(wb.ever_showed("Reads a catalog and builds its index")) << choose; // Open's
    }
}

} // namespace
} // namespace tarv::test
