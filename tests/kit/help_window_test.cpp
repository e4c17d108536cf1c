#include "kit/help_window.hpp"

#include "kit/help_fixture.hpp"
#include "kit/key_input.hpp"
#include "kit/test_backend.hpp"
#include "support/marked_screens.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>

namespace tarv::kit {
namespace {

// The window stands at rows 3-21, columns 8-71: text starts at screen row 4, column 9, and the
// page indicator covers columns 60-68 of row 21.
constexpr int kTextTop = 4;
constexpr int kTextLeft = 9;
const std::string kLine(1, '\xC4');

std::string line_run(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += kLine;
    return out;
}

std::string cells(const Grid& grid, int row, int col, int count) {
    return grid.row_bytes(row).substr(static_cast<std::size_t>(col),
                                      static_cast<std::size_t>(count));
}
// A text row of the window, trailing blanks dropped.
std::string text_row(const Grid& grid, int row) {
    std::string out = cells(grid, kTextTop + row, kTextLeft, 62);
    return out.substr(0, out.find_last_not_of(' ') + 1);
}
std::string indicator(const Grid& grid) {
    return cells(grid, 21, 60, 9);
}

std::string pages(std::initializer_list<std::string> texts) {
    std::string out;
    for (const auto& t : texts)
        out += std::string(out.empty() ? "" : "*P\r\n") + t + "\r\n";
    return out + "*E\r\n";
}

class HelpWindowTest : public ::testing::Test {
protected:
    test::TempDir dir;
    TestBackend backend;
    Screen screen{backend};
    HelpDefinition def;
    int shadows = 0;

    void SetUp() override {
        test::write_file(
            dir / "TARVEN.HLP",
            test::help_bytes({
                {621, "Open", pages({"Open reads a catalog.\r\nSee ^Save^ and ^Template^."})},
                {622, "Save", pages({"Save page 1", "Save page 2", "Save page 3 ^Open^"})},
                {624, "Template", pages({"Template text"})},
                {625, "Broken", pages({"first page", "see ^Nowhere^ here"})},
                {626, "Empty", "*E\r\n"},
                {627, "Carets", pages({"2^^8 is 256\r\n" + std::string(75, 'L') + "TAIL"})},
            }));
        def.path = dir / "TARVEN.HLP";
        def.on_open = [this](Screen& s) {
            ++shadows;
            s.shadow(0x07);
        };
    }

    // Shows a category with the scripted keys; the screens at each key are in the back end.
    void show(int category, const char* script) {
        ASSERT_TRUE(backend.push(script)) << backend.error();
        show_help(screen, def, category);
    }
    // The screen as it stood when the key after #mark was read.
    Grid at(std::string_view mark) const { return test::screen_at(backend, mark); }
};

TEST_F(HelpWindowTest, F1ShowsTheCurrentCategoryAndLeavesEverythingAsItWas) {
    define_help(screen, def);
    screen.set_caret(2, 5);
    screen.show_caret();
    screen.set_help_category(621);
    backend.push("F1 #help Esc x");
    EXPECT_EQ(wait_key_value(screen), char_key('x'));

    const Grid shown = at("help");
    EXPECT_EQ(cells(shown, 3, 36, 8), "[ Help ]"); // centred on the top border
    EXPECT_EQ(cells(shown, 3, 8, 1), "\xDA");
    EXPECT_EQ(cells(shown, 21, 71, 1), "\xD9");
    EXPECT_EQ(text_row(shown, 0), "Open reads a catalog.");
    EXPECT_EQ(text_row(shown, 1), "See Save and Template.");
    EXPECT_EQ(shown.at(3, 8).attr, 0x3F); // border in the window attribute
    EXPECT_EQ(shown.at(kTextTop, kTextLeft).attr, 0x30);
    EXPECT_EQ(shown.at(kTextTop + 1, kTextLeft + 4).attr, 0x4E);  // first cross-reference selected
    EXPECT_EQ(shown.at(kTextTop + 1, kTextLeft + 13).attr, 0x3E); // the other one
    EXPECT_EQ(shown.at(22, 40).attr, 0x07);                       // shadow below the window
    EXPECT_EQ(shadows, 1);

    EXPECT_EQ(backend.caret().shape, CaretShape::Normal);
    EXPECT_EQ(backend.caret().row, 2);
    EXPECT_EQ(screen.help_category(), 621);
    EXPECT_EQ(screen.window_count(), 0u);
}

TEST_F(HelpWindowTest, TheCaretIsHiddenWhileHelpIsOpen) {
    screen.show_caret();
    show(624, "Esc");
    EXPECT_EQ(backend.caret().shape, CaretShape::Hidden); // as presented while help waited
    EXPECT_EQ(screen.caret().shape, CaretShape::Normal);
}

TEST_F(HelpWindowTest, PagesMoveWithPgUpAndPgDnAndTheIndicatorSaysWhichWay) {
    show(622,
         "#first PgUp #after-pgup PgDn #page-2 PgDn #page-3 PgDn #still-page-3 PgUp #back "
         "Esc");
    struct Step {
        const char* mark;
        const char* text;
        std::string indicator;
    };
    const Step steps[] = {
        {"first", "Save page 1", line_run(5) + "PgDn"},
        // PgUp on the first page does nothing
        {"after-pgup", "Save page 1", line_run(5) + "PgDn"},
        {"page-2", "Save page 2", "PgUp/PgDn"},
        {"page-3", "Save page 3 Open", line_run(5) + "PgUp"},
        // PgDn on the last page does nothing
        {"still-page-3", "Save page 3 Open", line_run(5) + "PgUp"},
        {"back", "Save page 2", "PgUp/PgDn"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(text_row(at(s.mark), 0), s.text) << "#" << s.mark;
        EXPECT_EQ(indicator(at(s.mark)), s.indicator) << "#" << s.mark;
        EXPECT_EQ(at(s.mark).at(21, 60).attr, 0x3F) << "#" << s.mark;
    }
    EXPECT_EQ(at("page-3"), at("still-page-3"));
}

TEST_F(HelpWindowTest, AOnePageCategoryShowsPlainBorderAndAnEmptyOneAnEmptyWindow) {
    show(624, "#one-page Esc");
    EXPECT_EQ(indicator(at("one-page")), line_run(9));
    show(626, "PgDn #empty Esc");
    for (int row = 0; row < 17; ++row)
        EXPECT_EQ(text_row(at("empty"), row), "") << row;
    EXPECT_EQ(indicator(at("empty")), line_run(9));
}

TEST_F(HelpWindowTest, CaretsAndLongLinesShowAsRead) {
    show(627, "#shown Esc");
    EXPECT_EQ(text_row(at("shown"), 0), "2^8 is 256");
    // 75 + 4 characters and CR LF: the first 79 bytes are one line (the window shows 62 of them),
    // the CR LF left over is a line of its own, and empty.
    EXPECT_EQ(text_row(at("shown"), 1), std::string(62, 'L'));
    EXPECT_EQ(text_row(at("shown"), 2), "");
    EXPECT_EQ(indicator(at("shown")), line_run(9));
}

TEST_F(HelpWindowTest, CrossReferencesAreFollowedWithKeysAndTheMouse) {
    show(621, "Right #moved Enter #followed Esc");
    EXPECT_EQ(at("moved").at(kTextTop + 1, kTextLeft + 13).attr, 0x4E); // Right moved the bar
    EXPECT_EQ(at("moved").at(kTextTop + 1, kTextLeft + 4).attr, 0x3E);
    EXPECT_EQ(text_row(at("followed"), 0), "Template text");

    // Save, to its last page, back to Open
    show(621, "Enter #save PgDn PgDn #save-end Enter #open-again Esc");
    EXPECT_EQ(text_row(at("save"), 0), "Save page 1");
    EXPECT_EQ(text_row(at("save-end"), 0), "Save page 3 Open");
    EXPECT_EQ(text_row(at("open-again"), 0), "Open reads a catalog.");
    EXPECT_EQ(indicator(at("open-again")), line_run(9));

    show(621, "Click(5,24) #clicked Esc"); // "Template" stands at columns 22-29 of row 5
    EXPECT_EQ(text_row(at("clicked"), 0), "Template text");
    // Beside the reference, and on plain text.
    show(621, "Click(5,30) Click(4,10) #missed Esc");
    EXPECT_EQ(text_row(at("missed"), 0), "Open reads a catalog.");
}

TEST_F(HelpWindowTest, AMissingCrossReferenceSaysSoAndShowsTheCategoryFromItsStart) {
    show(625, "PgDn #page-2 Enter #not-found x #restarted Esc");
    EXPECT_EQ(text_row(at("page-2"), 0), "see Nowhere here");
    EXPECT_EQ(text_row(at("not-found"), 0), "Help category not found:  Nowhere");
    EXPECT_EQ(text_row(at("not-found"), 1), "Press a key to continue.");
    EXPECT_EQ(at("not-found").at(kTextTop, kTextLeft).attr, 0x30);
    EXPECT_EQ(text_row(at("restarted"), 0), "first page");
    EXPECT_EQ(indicator(at("restarted")), line_run(5) + "PgDn");
}

TEST_F(HelpWindowTest, FailuresAreMessagesInTheWindow) {
    struct Case {
        int category;
        std::string file; // written over the help file; empty: the file is removed
        std::string first;
        std::string second;
    };
    const std::string path = dir / "TARVEN.HLP";
    std::string upper_path = path;
    for (char& ch : upper_path)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const std::string good = test::help_bytes({{1, "One", "one\r\n*E\r\n"}});
    const Case cases[] = {
        {0, good, "No help category defined.", "Press a key to continue."},
        {999, good, "Help category not found:  999", "Press a key to continue."},
        {1, "*X\r\n" + good.substr(4), "Help category not found:  1", "Press a key to continue."},
        {1, "", "Help file not found:  " + upper_path, ""},
    };
    def.path = upper_path; // as define_help hands it over
    for (const auto& c : cases) {
        if (c.file.empty())
            std::remove(path.c_str());
        else
            test::write_file(path, c.file);
        show(c.category, "#message x Esc"); // each case moves the mark to its own keys
        const Grid shown = at("message");
        const std::string all = text_row(shown, 0) + text_row(shown, 1) + text_row(shown, 2);
        EXPECT_EQ(all.substr(0, c.first.size()), c.first) << c.category;
        EXPECT_NE(all.find("Press a key to continue."), std::string::npos) << c.category;
        if (!c.second.empty()) {
            EXPECT_EQ(text_row(shown, 1), c.second) << c.category;
        }
        // One key closes the window: the Esc after it is left for the caller.
        EXPECT_EQ(backend.steps_left(), 1u) << c.category;
        EXPECT_EQ(screen.window_count(), 0u);
        backend.push("");
        wait_key_value(screen);
    }
}

TEST_F(HelpWindowTest, TheStackIsAskedWhenNoCategoryIsCurrentAndDefiningNoFileRemovesHelp) {
    define_help(screen, def);
    screen.push_help_category(622);
    screen.push_help_category(0);
    screen.set_help_category(0);
    backend.push("F1 #help Esc x");
    EXPECT_EQ(wait_key_value(screen), char_key('x'));
    EXPECT_EQ(text_row(at("help"), 0), "Save page 1");

    HelpDefinition missing = def;
    missing.path = dir / "missing.hlp";
    define_help(screen, missing); // names are upper-cased when help is defined
    screen.set_help_category(1);
    backend.push("F1 #no-file x y");
    EXPECT_EQ(wait_key_value(screen), char_key('y'));
    const Grid no_file = at("no-file");
    const std::string said = text_row(no_file, 0) + text_row(no_file, 1) + text_row(no_file, 2);
    EXPECT_EQ(said.rfind("Help file not found:  ", 0), 0u) << said;
    EXPECT_NE(said.find("/MISSING.HLP"), std::string::npos) << said;

    define_help(screen, HelpDefinition{});
    EXPECT_FALSE(screen.help_defined());
    backend.push("F1");
    EXPECT_EQ(wait_key_value(screen), key::F1);
}

} // namespace
} // namespace tarv::kit
