// The status line: a shorter text never leaves part of a longer one behind.

#include <gtest/gtest.h>

#include "kit/test_backend.hpp"
#include "workbench/session/status_line.hpp"
#include "workbench/views/entry_page_view.hpp"

namespace tarv::workbench {
namespace {

class StatusLineTest : public ::testing::Test {
protected:
    StatusLineTest() {
        // The window spans rows 0 to 24 and columns 0 to 79, so row 24 is the status row that
        // status_row reads.
        frame.background = screen.open_window({0, 0, 24, 79, kit::border::None, 0x17, 0x1F});
        StatusLine(frame).draw(catalog, names);
    }
    // present() pushes the drawn frame to the backend first; without it the backend's row 24 would
    // not hold the latest text.
    std::string status_row() {
        screen.present();
        return backend.trimmed(24);
    }
    kit::TestBackend backend;
    kit::Screen screen{backend};
    Frame frame{screen};
    LoadedCatalog catalog;
    FileNames names;
};

// An asterisk after the catalog's name while the index holds unsaved changes, also when the
// line is drawn anew (after a resize).
TEST_F(StatusLineTest, TheCatalogsNameIsMarkedWhileChangesAreUnsaved) {
    names.catalog = FileSpec::from_full_name("/cat/LIB.CAT");
    catalog.loaded = true;
    // The order false, true, false makes a fresh StatusLine add the mark, drop it, and add it
    // again.
    for (const bool saved : {false, true, false}) {
        catalog.saved = saved;
        StatusLine(frame).draw(catalog, names);
        EXPECT_TRUE(status_row().starts_with(saved ? " LIB.CAT " : " LIB.CAT* ")) << status_row();
    }
}

TEST_F(StatusLineTest, ACountThatLosesADigitLeavesNoneOfTheLongerOne) {
    StatusLine status(frame);
    // Seven digits then six: the row must end in the shorter count, with no stray digit of 1000000
    // left in front.
    status.show_entry_count(1000000);
    status.show_entry_count(999995);
    EXPECT_TRUE(status_row().ends_with("  999995 Entries")) << status_row();
}

TEST_F(StatusLineTest, TheHelpTextAfterAPromptLeavesNothingOfThePrompt) {
    StatusLine status(frame);
    status.show_entry_count(1000000);
    for (const char* prompt : {"Extract? (Y/N)  A-Extract all  ESC-Abandon  END-Done",
                               "                    Processing...                "}) {
        // With 80 columns the prompt starts at column 14.
        status.show_at(frame.cols / 2 - 26, prompt, 0x1F);
        restore_help_text(frame);
        const std::string row = status_row();
        // "ne" and "on" occur in the first prompt (Done, Abandon), so any fragment left behind by
        // restore_help_text fails here.
        EXPECT_EQ(row.find("ne"), std::string::npos) << row;
        EXPECT_EQ(row.find("on"), std::string::npos) << row;
        EXPECT_NE(row.find("F1 - HELP"), std::string::npos) << row;
        EXPECT_TRUE(row.ends_with("1000000 Entries")) << row;
    }
}

} // namespace
} // namespace tarv::workbench
