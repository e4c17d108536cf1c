// What stands on the screen while a command chosen from a pull-down runs, and where the keys go
// after it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(MenuFlow, APullDownClosesBeforeItsCommandAndTheBarTakesTheNextKey) {
    WorkbenchRun wb;
    std::string catalog;
    for (const char* name : {"ONE", "TWO", "THREE"}) {
        std::string cell = std::string(name) + ".ZIP/Bin";
        cell.resize(16, ' ');
        catalog += "[71234,567]    Lib: 7\r\n" + cell +
                   "Bytes:    100, Count:    1, 07-Feb-93\r\n\r\n   Title: a zip file\r\n";
    }
    write_file(wb.dir / "LIB.CAT", catalog);
    wb.configure_catalog("LIB.CAT");
    // Extract matching, A at the first match: the closing message waits for a key with nothing
    // but the bar behind it; after that key one `v` opens View.
    EXPECT_EQ(wb.run("Alt-O Enter E m 'zip' Enter '" + wb.dir / "OUT.TXT" +
                     "' Enter a #closing Enter v #view Esc Esc Alt-X"),
              0);
    EXPECT_TRUE(wb.ever_showed("Extracted 3 entries."));
    for (const int row : {2, 3, 4, 5, 6})
        EXPECT_THAT(wb.row("closing", row), Shows(Not(HasSubstr("Extract")))) << row;
    EXPECT_THAT(wb.row("view", 2), Shows(HasSubstr("Browse")));
    EXPECT_EQ(wb.backend->steps_left(), 0u);
}

} // namespace
} // namespace tarv::test
