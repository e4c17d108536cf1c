/*
 * Checks message windows, error popups and the key-input helpers on a scripted test back end. A
 * message window is centred on a 25-by-80 frame, or on the real screen when it is larger. It is
 * sized from its text and grows downward when the text is wider than the screen. An error popup is
 * placed by the caret and waits for one key. It rings once, then closes and puts the caret back.
 * The key tests cover blocking reads, polls that do not wait, and the help key, which is handled
 * inside the wait.
 */
#include "kit/error_popup.hpp"
#include "kit/key_input.hpp"
#include "kit/message_window.hpp"
#include "kit/test_backend.hpp"
#include "support/marked_screens.hpp"

#include <gtest/gtest.h>

namespace tarv::kit {
namespace {

using test::screen_at;

TEST(MessageWindow, PlacedOnThe25By80FrameAndAsWideAsItsText) {
    struct Case {
        int height, width, border;
        std::string text;
        int top, left, bottom, right;
    };
    // top = (25 - height) / 2 and left = (80 - width) / 2, both rounded down. A zero width is the
    // text length plus four: 15 + 4 = 19 gives columns 30-48. Without a border the text length
    // plus two is used, so 3 + 2 = 5 gives columns 37-41. 78 characters would need 82 columns, so
    // the window takes all 80 and a fourth row, with top (25 - 4) / 2 = 10.
    const Case cases[] = {
        {3, 0, border::Single, "ERROR opening X", 11, 30, 13, 48},
        {5, 0, border::Single, "C:\\A.TXT           ", 10, 28, 14, 50},
        {3, 0, border::None, "abc", 11, 37, 13, 41},
        {15, 30, border::Double, "", 5, 25, 19, 54},
        {3, 0, border::Single, std::string(76, 'x'), 11, 0, 13, 79},
        // Wider than the screen: as wide as the screen, a row higher for the rest of the text.
        {3, 0, border::Single, std::string(78, 'x'), 10, 0, 13, 79},
    };
    for (const auto& c : cases) {
        TestBackend backend;
        Screen screen(backend);
        const auto h = message_window(screen, {c.height, c.width, c.border, 0x4F, 0x4F}, c.text);
        ASSERT_NE(h, 0) << c.text;
        const auto& layout = screen.window(h)->layout();
        EXPECT_EQ(layout.top, c.top) << c.text;
        EXPECT_EQ(layout.left, c.left) << c.text;
        EXPECT_EQ(layout.bottom, c.bottom) << c.text;
        EXPECT_EQ(layout.right, c.right) << c.text;
        EXPECT_EQ(screen.active(), h);
    }
}

TEST(MessageWindow, WiderThanTheFrameIsCentredOnAWiderScreen) {
    TestBackend backend("", 30, 120);
    Screen screen(backend);
    // 96 + 4 = 100 columns is wider than the frame, so the window is centred on the 120-column
    // screen: (120 - 100) / 2 = 10.
    const auto h = message_window(screen, {3, 0, border::Single, 0x4F, 0x4F}, std::string(96, 'x'));
    EXPECT_EQ(screen.window(h)->layout().left, 10);
    EXPECT_EQ(screen.window(h)->layout().right, 109);
}

TEST(MessageWindow, WiderThanTheScreenGrowsDownwardAndCutsNothing) {
    TestBackend backend;
    Screen screen(backend);
    // With "ERROR opening " in front, the text is 149 characters, too many for one row of 80
    // columns.
    const std::string path = "/a/very/long/directory/" + std::string(100, 'd') + "/CATALOG.CAT";
    const auto h =
        message_window(screen, {3, 0, border::Single, 0x4F, 0x4F}, "ERROR opening " + path);
    const WindowLayout layout = screen.window(h)->layout();
    EXPECT_EQ(layout.left, 0);
    EXPECT_EQ(layout.right, 79);
    EXPECT_EQ(layout.bottom - layout.top + 1, 4); // two rows of text
    screen.present();
    std::string shown;
    for (int r = layout.top + 1; r < layout.bottom; ++r)
        shown += backend.text(r, 1, 78);
    EXPECT_NE(shown.find("/CATALOG.CAT"), std::string::npos) << shown;
}

TEST(MessageWindow, WritesTheTextAfterABlankWithItsLineEnds) {
    TestBackend backend;
    Screen screen(backend);
    // Only the first line gets the leading blank, so it starts at column 27. The lines after a
    // line end start at column 26, the first inside column. \n and \r\n both end a line.
    message_window(screen, {5, 0, border::Single, 0x4F, 0x4F}, "LPT1 error.\nsecond\r\nthird");
    screen.present();
    // width = 26 + 4 = 30: columns 25-54; rows 10-14.
    EXPECT_EQ(backend.text(11, 25, 14), "│ LPT1 error. ");
    EXPECT_EQ(backend.text(12, 26, 7), "second ");
    EXPECT_EQ(backend.text(13, 26, 7), "third  ");
    EXPECT_EQ(backend.attr(11, 27), 0x4F);
}

TEST(ErrorPopup, SitsBelowOrAboveTheCursorAndRings) {
    struct Case {
        int row, col;
        int top, left;
    };
    // The popup is 3 rows by 17 columns ("Invalid path." plus four). Its top is the caret row + 2
    // up to row 20, whose box ends on row 24. From row 21 the box would pass the bottom, so its
    // top is the caret row - 4 instead. A box starting at column 70 would end at 86, so it is
    // moved left to 62.
    const Case cases[] = {
        {5, 10, 7, 10},   // two rows below
        {20, 10, 22, 10}, // row 20 still below
        {21, 10, 17, 10}, // from row 21 four rows above
        {24, 0, 20, 0},
        {5, 70, 7, 62}, // moved left to end before the last column: 17 wide, ends at 78
    };
    for (const auto& c : cases) {
        TestBackend backend("#shown x");
        Screen screen(backend);
        screen.set_caret(c.row, c.col);
        error_popup(screen, "Invalid path.");
        // Exactly one key is read, the 'x' after the mark, so the captured screen is the one with
        // the popup open.
        ASSERT_EQ(backend.steps_read(), 1u);
        const Grid shown = screen_at(backend, "shown");
        // These are the top-left and bottom-right corner cells of the 3-by-17 box.
        EXPECT_EQ(shown.at(c.top, c.left).ch, 0xDA) << c.row << "," << c.col;
        EXPECT_EQ(shown.at(c.top + 2, c.left + 16).ch, 0xD9) << c.row << "," << c.col;
        EXPECT_EQ(shown.at(c.top + 1, c.left + 2).ch, 'I');
        // The message text has 0x4E and the border 0x4F.
        EXPECT_EQ(shown.at(c.top + 1, c.left + 2).attr, 0x4E);
        EXPECT_EQ(shown.at(c.top, c.left + 1).attr, 0x4F);
        EXPECT_EQ(backend.bells(), 1);
        // Closed again, the cursor back where it was.
        EXPECT_EQ(screen.window_count(), 0u);
        EXPECT_EQ(screen.caret().row, c.row);
        EXPECT_EQ(screen.caret().col, c.col);
    }
}

TEST(ErrorPopup, SitsBelowTheTextOfTheMessageWindowUnderItWithoutItsLineEnd) {
    // Either line end must be dropped, so the message stays at 24 characters.
    for (const char* message : {"ERROR in template: [-[1]\n", "ERROR in template: [-[1]\r\n"}) {
        TestBackend backend("x");
        Screen screen(backend);
        // Rows 10-13, columns 28-51; the text ends on screen row 12 with "Please wait." at
        // columns 34-45, so the cursor stands at column 46.
        message_window(screen, {4, 24, border::Single, 0x2F, 0x2F},
                       "Building index file.\n     Please wait.");
        error_popup(screen, message);
        ASSERT_EQ(backend.steps_read(), 1u);
        TestBackend view;
        // Step 0 is the screen in place when the single key was read, with the popup still
        // showing.
        view.present(backend.screen_at_step(0), {});
        // 24 characters of message: a box 28 wide, rows 14-16 from column 46.
        EXPECT_EQ(view.text(14, 46, 28), "┌────────[ Error ]─────────┐");
        EXPECT_EQ(view.text(15, 46, 28), "│ ERROR in template: [-[1] │");
        EXPECT_EQ(view.text(16, 46, 28), "└──────────────────────────┘");
        // The caret came from the message window's text, so it must be back at row 12, column 46.
        EXPECT_EQ(screen.caret().row, 12); // put back after the box
        EXPECT_EQ(screen.caret().col, 46);
    }
}

TEST(ErrorPopup, TitleIsCentredOnTheTopBorder) {
    TestBackend backend("#shown x");
    Screen screen(backend);
    screen.set_caret(0, 0);
    error_popup(screen, "Invalid path.");
    const Grid shown = screen_at(backend, "shown");
    TestBackend view;
    view.present(shown, {});
    // Fifteen border cells less the 9-character title leave 3 dashes on each side. With 26 cells
    // there are 17, split 8 before the title and 9 after.
    EXPECT_EQ(view.text(2, 0, 17), "┌───[ Error ]───┐");
    EXPECT_EQ(view.text(3, 0, 17), "│ Invalid path. │");
}

TEST(ErrorPopup, AMessageWiderThanTheScreenIsWrappedNotDropped) {
    // On 40 columns the box ends at column 38 at most, as it ends at 78 on 80. It is 39 wide and
    // holds 35 characters a row. "to" stands alone because "to " plus the 42-character path would
    // not fit on one row.
    TestBackend backend("#shown x", 25, 40);
    Screen screen(backend);
    screen.set_caret(0, 0);
    error_popup(screen,
                "WARNING 3 entries rejected. Copied to /a/long/path/of/the/reject/file/"
                "TARVEN.REJ");
    ASSERT_EQ(backend.steps_read(), 1u);
    TestBackend view;
    view.present(screen_at(backend, "shown"), {});
    // 35 characters to a row: broken at a blank, then a path without one cut where full.
    EXPECT_EQ(view.trimmed(3), "│ WARNING 3 entries rejected. Copied  │");
    EXPECT_EQ(view.trimmed(4), "│ to                                  │");
    EXPECT_EQ(view.trimmed(5), "│ /a/long/path/of/the/reject/file/TAR │");
    EXPECT_EQ(view.trimmed(6), "│ VEN.REJ                             │");
    EXPECT_EQ(backend.bells(), 1);
}

TEST(KeyInput, KeyValuesClicksAndTheEndOfInput) {
    TestBackend backend("Esc Enter PgDn F1 'y' Click(1,1)");
    Screen screen(backend);
    // The click is read as Enter, and the end of the script as Esc.
    const Key expected[] = {key::Esc,      key::Enter, key::PgDn, key::F1,
                            char_key('y'), key::Enter, key::Esc};
    for (const Key e : expected)
        EXPECT_EQ(wait_key_value(screen), e);
}

TEST(KeyInput, KeyWaitingDoesNotWait) {
    TestBackend backend;
    Screen screen(backend);
    // With nothing scripted it returns None at once instead of blocking.
    EXPECT_EQ(key_waiting(screen), key::None);
    backend.push("PgDn");
    EXPECT_EQ(key_waiting(screen), key::PgDn);
    // The first poll took the PgDn, so nothing is left.
    EXPECT_EQ(key_waiting(screen), key::None);
}

TEST(KeyInput, HelpKeyCallsTheHelpFunctionWithTheCategory) {
    TestBackend backend("F1 F1 F1 'a'");
    Screen screen(backend);
    std::vector<int> shown;
    screen.set_help(key::F1, [&](Screen&, int category) { shown.push_back(category); });
    screen.push_help_category(7);
    screen.push_help_category(0);
    // All three F1 presses are handled inside this one wait, each calling the help function, and
    // the 'a' is returned. The category pushed last is 0 and is skipped, so 7 is used.
    wait_key_value(screen); // nothing current: the first non-zero from the top of the stack
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], 7);
    // A current category set here takes precedence over the stack.
    screen.set_help_category(621);
    backend.push("F1 'b'");
    EXPECT_EQ(wait_key_value(screen), char_key('b'));
    EXPECT_EQ(shown.back(), 621);
    // An empty function removes the help binding, so F1 comes back as an ordinary key.
    screen.set_help(key::F1, {});
    backend.push("F1");
    EXPECT_EQ(wait_key_value(screen), key::F1);
}

} // namespace
} // namespace tarv::kit
