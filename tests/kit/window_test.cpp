/*
 * Checks the screen's stack of windows over a plain screen, always comparing what a present leaves
 * on the test back end. It covers border styles, clipping and wrapping inside the border, where
 * the caret ends up, titles, shadows, and what reappears when windows close. It also covers
 * writing into a window that is not on top, refused geometry, the fill character, scrolling of the
 * plain screen and a resize while waiting for input.
 */
#include "kit/screen.hpp"
#include "kit/test_backend.hpp"

#include <gtest/gtest.h>

namespace tarv::kit {
namespace {

// Each helper presents first, so a check sees every change made to the screen up to that point.
class WindowTest : public ::testing::Test {
protected:
    TestBackend backend;
    Screen screen{backend};

    std::string row(int r) {
        screen.present();
        return backend.row(r);
    }
    std::string text(int r, int c, int n) {
        screen.present();
        return backend.text(r, c, n);
    }
    std::uint8_t attr(int r, int c) {
        screen.present();
        return backend.attr(r, c);
    }
};

TEST_F(WindowTest, BordersOfEachStyle) {
    struct Case {
        int border;
        const char* top;
        const char* middle;
        const char* bottom;
    };
    // The window covers rows 2-4 and columns 3-7, leaving a single inside row, row 3. Without a
    // border the edge cells are blank and take the inside attribute.
    const Case cases[] = {
        {border::Single, "┌───┐", "│   │", "└───┘"},
        {border::Double, "╔═══╗", "║   ║", "╚═══╝"},
        {border::None, "     ", "     ", "     "},
    };
    for (const auto& c : cases) {
        screen.close_all();
        const auto w = screen.open_window({2, 3, 4, 7, c.border, 0x17, 0x70});
        ASSERT_NE(w, 0);
        // The columns left of the window must stay untouched.
        EXPECT_EQ(text(2, 0, 3), "   ");
        EXPECT_EQ(text(2, 3, 5), c.top) << c.border;
        EXPECT_EQ(text(3, 3, 5), c.middle) << c.border;
        EXPECT_EQ(text(4, 3, 5), c.bottom) << c.border;
        EXPECT_EQ(attr(3, 5), 0x70);
        EXPECT_EQ(attr(2, 3), c.border == border::None ? 0x70 : 0x17);
    }
}

TEST_F(WindowTest, WritesAreInsideTheBorderAndClipped) {
    screen.open_window({1, 1, 4, 10, border::Single, 0x07, 0x1F});
    screen.print_at(0, 0, 0x1E, "Hello, world");
    screen.print_centred(1, 0x1F, "ab");
    // The inside runs over columns 2-9, so "Hello, world" is cut after 8 characters and the border
    // at column 10 stays.
    EXPECT_EQ(text(2, 2, 9), "Hello, w│");
    EXPECT_EQ(attr(2, 2), 0x1E);
    // "ab" centred in 8 columns starts (8 - 2) / 2 = 3 cells in, at column 5.
    EXPECT_EQ(text(3, 0, 12), " │   ab   │ ");
}

TEST_F(WindowTest, TextWrapsAtTheEdgeAndHonoursLineEnds) {
    screen.open_window({0, 0, 5, 7, border::Single, 0x07, 0x07}); // inside 4 x 6
    // The first 6 characters fill the first inside row and "fgh" wraps to the next. \r\n and \n
    // each start a new line.
    screen.write_text(" abcdefgh\r\nxy\nz");
    EXPECT_EQ(text(1, 1, 6), " abcde");
    EXPECT_EQ(text(2, 1, 6), "fgh   ");
    EXPECT_EQ(text(3, 1, 6), "xy    ");
    EXPECT_EQ(text(4, 1, 6), "z     ");
    // All 4 inside rows are in use, so the new line pushes " abcde" off the top.
    screen.write_text("\nlast"); // scrolls the inside up
    EXPECT_EQ(text(1, 1, 6), "fgh   ");
    EXPECT_EQ(text(4, 1, 6), "last  ");
}

TEST_F(WindowTest, TheCursorStandsAfterTheLastCharacterWritten) {
    struct Case {
        const char* text;
        int row, col; // on the screen
    };
    // The inside covers rows 3-6 and columns 3-8. " abc" ends at column 6, so the caret is at 7. "
    // abcde" fills the row through column 8, and the caret waits there. After the wrap, "fgh" sits
    // on row 4 at columns 3-5, so the caret is at 6.
    const Case cases[] = {
        {" abc", 3, 7},
        {" abc\r\n", 4, 3},  // a line end: the start of the next line
        {" abcdefgh", 4, 6}, // wrapped
        {" abcde", 3, 8},    // the line is full: on its last column until the next character
    };
    for (const auto& c : cases) {
        screen.close_all();
        // Starting the caret far away makes a caret that was never moved show up as a failure.
        screen.set_caret(20, 20);
        screen.open_window({2, 2, 7, 9, border::Single, 0x07, 0x07}); // inside 4 x 6 from 3,3
        screen.write_text(c.text);
        EXPECT_EQ(screen.caret().row, c.row) << c.text;
        EXPECT_EQ(screen.caret().col, c.col) << c.text;
        screen.print_at(3, 0, 0x07, "xyz"); // writes at a position leave it
        screen.print_centred(0, 0x07, "xyz");
        EXPECT_EQ(screen.caret().row, c.row) << c.text;
        EXPECT_EQ(screen.caret().col, c.col) << c.text;
    }
}

TEST_F(WindowTest, TitlesGoOnTheBorderInTheirOwnAttribute) {
    screen.open_window({3, 10, 8, 29, border::Single, 0x71, 0x70});
    // TitlePlace{} centres the title on the top border: 18 cells less 8 is 10, so it starts 5
    // cells in, at column 16. {true, 14} puts it on the bottom border, 14 columns from the
    // window's left edge at 10, so at column 24.
    screen.set_title("[ Help ]", TitlePlace{}, 0x74);
    screen.set_title("PgDn", TitlePlace{true, 14}, 0x70);
    EXPECT_EQ(text(3, 10, 20), "┌─────[ Help ]─────┐");
    EXPECT_EQ(attr(3, 16), 0x74);
    // The border cell just before the title keeps the border attribute.
    EXPECT_EQ(attr(3, 15), 0x71);
    EXPECT_EQ(text(8, 24, 4), "PgDn");
}

TEST_F(WindowTest, ShadowDarkensTheCellsRightAndBelow) {
    screen.plain_write("0123456789ABCDEF");
    // The window covers rows 0-2 and columns 2-6. The shadow is offset by one row and two columns:
    // columns 7-8 on rows 1-3, and row 3 from column 4.
    screen.open_window({0, 2, 2, 6, border::Single, 0x70, 0x70});
    screen.shadow(0x07);
    screen.present();
    // Right of the window: two columns, rows 1 to 3; below it: row 3 from column 4.
    EXPECT_EQ(attr(1, 7), 0x07);
    EXPECT_EQ(attr(1, 8), 0x07);
    EXPECT_EQ(attr(1, 9), screen.text_attr());
    EXPECT_EQ(attr(3, 4), 0x07);
    EXPECT_EQ(attr(3, 3), screen.text_attr());
    EXPECT_EQ(attr(0, 7), screen.text_attr());
    // Only the attribute is darkened. Row 1 had no plain text, and row 0 is above the shadow.
    EXPECT_EQ(text(1, 7, 1), " "); // the characters under the shadow stay
    EXPECT_EQ(text(0, 7, 3), "789");
}

TEST_F(WindowTest, ClosingBringsBackWhatWasUnder) {
    screen.plain_write("plain text");
    const Grid before = screen.compose();
    const auto a = screen.open_window({0, 0, 5, 20, border::Double, 0x1F, 0x1F});
    const auto b = screen.open_window({2, 5, 8, 30, border::Single, 0x4F, 0x4F});
    EXPECT_EQ(screen.active(), b);
    // Closing the top window makes the one under it active.
    screen.close_window(b);
    EXPECT_EQ(screen.active(), a);
    screen.open_window({2, 5, 8, 30, border::Single, 0x4F, 0x4F});
    screen.close_all();
    EXPECT_EQ(screen.active(), 0);
    // Once every window is closed, the composed grid matches the plain text exactly.
    EXPECT_EQ(screen.compose(), before);
}

TEST_F(WindowTest, WritesIntoAWindowThatIsNotActive) {
    const auto background = screen.open_window({0, 0, 24, 79, border::None, 0x17, 0x1F});
    screen.open_window({5, 5, 10, 30, border::Single, 0x4F, 0x4F});
    // The background window has no border and fills the screen, so its coordinates are screen
    // coordinates.
    EXPECT_TRUE(screen.print_in(background, 24, 66, 0x17, "   12 Entries"));
    EXPECT_EQ(text(24, 66, 13), "   12 Entries");
    EXPECT_EQ(attr(24, 70), 0x17);
    EXPECT_FALSE(screen.print_in(99, 0, 0, 7, "x"));
}

TEST_F(WindowTest, ClosingAWindowUnderAnotherKeepsTheTopOne) {
    const auto a = screen.open_window({0, 0, 5, 20, border::Single, 0x1F, 0x1F});
    const auto b = screen.open_window({1, 1, 3, 10, border::Single, 0x4F, 0x4F});
    // Removing the lower window uncovers the plain screen at (0,0) while b stays on top.
    screen.close_window(a);
    EXPECT_EQ(screen.active(), b);
    EXPECT_EQ(attr(0, 0), screen.text_attr());
    EXPECT_EQ(attr(1, 1), 0x4F);
}

TEST_F(WindowTest, ImpossibleGeometryOpensNothing) {
    // A window is refused when its bottom is above its top, when its right is left of its left, or
    // when it has a border but only two rows. A borderless window of one row opens.
    EXPECT_EQ(screen.open_window({5, 0, 4, 10, border::Single, 7, 7}), 0);
    EXPECT_EQ(screen.open_window({0, 5, 4, 4, border::Single, 7, 7}), 0);
    EXPECT_EQ(screen.open_window({0, 0, 1, 10, border::Single, 7, 7}), 0);
    EXPECT_NE(screen.open_window({0, 0, 0, 10, border::None, 7, 7}), 0);
    EXPECT_FALSE(screen.close_window(99));
}

TEST_F(WindowTest, FillCharacterFillsNewWindows) {
    // The fill is taken when the window opens. Changing it afterwards does not repaint the window.
    screen.set_fill(0xB0);
    screen.open_window({0, 0, 24, 79, border::None, 0x17, 0x1F});
    screen.set_fill(' ');
    EXPECT_EQ(text(5, 0, 3), "░░░");
    EXPECT_EQ(text(24, 77, 3), "░░░");
    EXPECT_EQ(attr(5, 5), 0x1F);
}

TEST_F(WindowTest, PlainScreenScrollsAndKeepsItsCursor) {
    screen.set_text_attr(0x07);
    screen.clear_plain();
    for (int i = 0; i < 26; ++i)
        screen.plain_write("line " + std::to_string(i) + "\n");
    EXPECT_EQ(text(0, 0, 6), "line 2");
    EXPECT_EQ(text(23, 0, 7), "line 25");
    // Moving the plain cursor lets a write overwrite a line that has already scrolled.
    screen.plain_goto(0, 0);
    screen.plain_write("X");
    EXPECT_EQ(text(0, 0, 6), "Xine 2");
}

TEST_F(WindowTest, ResizeIsHandledWhileWaiting) {
    backend.push("Resize(30,100) Enter");
    screen.open_window({0, 0, 2, 99, border::None, 0x1F, 0x1F});
    // The resize is handled inside this wait. Afterwards the window's last column, 99, is drawn on
    // the 100-column screen.
    const Event e = screen.next_event();
    EXPECT_TRUE(e.is_key(key::Enter));
    EXPECT_EQ(screen.rows(), 30);
    EXPECT_EQ(backend.screen().cols(), 100);
    EXPECT_EQ(backend.attr(2, 99), 0x1F);
}

} // namespace
} // namespace tarv::kit
