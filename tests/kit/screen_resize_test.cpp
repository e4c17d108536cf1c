// The screen when the display changes its size: windows laid out again, the resize hook run
// before the repaint (also under the raw key read), the end of the input inside the hook, and
// the plain screen shown alone.

#include "kit/screen.hpp"
#include "kit/test_backend.hpp"

#include "support/marked_screens.hpp"

#include <gtest/gtest.h>

namespace tarv::kit {
namespace {

class ScreenResize : public ::testing::Test {
protected:
    TestBackend backend;
    Screen screen{backend};
};

TEST_F(ScreenResize, RelayoutKeepsTheInsideAndDrawsTheBorderAnew) {
    screen.set_fill('.');
    const WindowHandle w = screen.open_window({1, 1, 4, 8, border::Single, 0x17, 0x70});
    screen.print_at(0, 0, 0x1E, "abcdef");
    screen.print_at(1, 0, 0x1E, "ghijkl");
    // Wider and taller: the text stays, new cells get the fill, the border moves out.
    ASSERT_TRUE(screen.relayout_window(w, {1, 1, 5, 11, border::Single, 0x17, 0x70}));
    screen.present();
    EXPECT_EQ(backend.text(1, 1, 11), "┌─────────┐");
    EXPECT_EQ(backend.text(2, 1, 11), "│abcdef...│");
    EXPECT_EQ(backend.text(3, 1, 11), "│ghijkl...│");
    EXPECT_EQ(backend.text(4, 1, 11), "│.........│");
    EXPECT_EQ(backend.text(5, 1, 11), "└─────────┘");
    EXPECT_EQ(backend.attr(2, 2), 0x1E);
    // Narrower: what no longer fits is cut, and nothing of the old border stays behind.
    ASSERT_TRUE(screen.relayout_window(w, {1, 1, 4, 5, border::Single, 0x17, 0x70}));
    screen.present();
    EXPECT_EQ(backend.text(2, 1, 11), "│abc│      ");
    EXPECT_EQ(backend.text(4, 1, 5), "└───┘");
    EXPECT_EQ(backend.text(5, 1, 11), "           ");
}

TEST_F(ScreenResize, RelayoutRefusesImpossibleGeometryAndUnknownWindows) {
    const WindowHandle w = screen.open_window({1, 1, 4, 8, border::Single, 0x17, 0x70});
    EXPECT_FALSE(screen.relayout_window(w, {1, 1, 2, 8, border::Single, 0x17, 0x70}));
    EXPECT_FALSE(screen.relayout_window(w, {3, 1, 2, 8, border::None, 0x17, 0x70}));
    EXPECT_FALSE(screen.relayout_window(w + 1, {1, 1, 4, 8, border::Single, 0x17, 0x70}));
    EXPECT_EQ(screen.window(w)->width(), 8);
}

TEST_F(ScreenResize, HookRunsAtTheNewSizeBeforeTheRepaintAndTheWaitGoesOn) {
    backend.push("Resize(30,100) #resized Enter");
    const WindowHandle w = screen.open_window({0, 0, 24, 79, border::None, 0x1F, 0x1F});
    int calls = 0;
    screen.set_resize_hook([&](Screen& s) {
        ++calls;
        EXPECT_EQ(s.rows(), 30);
        EXPECT_EQ(s.cols(), 100);
        return s.relayout_window(w, {0, 0, s.rows() - 1, s.cols() - 1, border::None, 0x1F, 0x1F});
    });
    EXPECT_TRUE(screen.next_event().is_key(key::Enter));
    EXPECT_EQ(calls, 1);
    // The screen in place when Enter was read: the window already fills the new size.
    const Grid resized = test::screen_at(backend, "resized");
    EXPECT_EQ(resized.cols(), 100);
    EXPECT_EQ(resized.at(29, 99).attr, 0x1F);
}

TEST_F(ScreenResize, InputEndingInTheHookEndsTheWait) {
    struct Case {
        const char* name;
        bool raw; // through the raw key read of the device-error prompt
    };
    for (const Case c : {Case{"next_event", false}, Case{"raw_key", true}}) {
        TestBackend ended("Resize(20,60) x");
        Screen small(ended);
        small.set_resize_hook([](Screen& s) {
            // Waits for a larger screen as a program does; the script runs out first.
            while (s.rows() < 25) {
                if (s.backend().read_event(-1).is_key(key::EndOfInput))
                    return false;
            }
            return true;
        });
        const Key got = c.raw ? small.raw_key() : small.next_event().key;
        EXPECT_EQ(got, key::EndOfInput) << c.name;
        EXPECT_EQ(ended.steps_left(), 0u) << c.name;
    }
}

TEST_F(ScreenResize, HookIsNotEnteredAgainWhileItRuns) {
    backend.push("Resize(30,100) Resize(40,120) Enter Esc");
    int calls = 0;
    screen.set_resize_hook([&](Screen& s) {
        ++calls;
        // A dialog of the hook's own that reads input sees the second resize only as a size.
        EXPECT_TRUE(s.next_event().is_key(key::Enter));
        return true;
    });
    EXPECT_TRUE(screen.next_event().is_key(key::Esc));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(screen.rows(), 40);
}

TEST_F(ScreenResize, PlainScreenAloneHidesTheWindowsUntilTheNextPresent) {
    screen.plain_write("underneath");
    screen.open_window({0, 0, 24, 79, border::None, 0x1F, 0x1F});
    screen.present_plain();
    EXPECT_EQ(backend.trimmed(0), "underneath");
    EXPECT_EQ(screen.window_count(), 1u);
    screen.present();
    EXPECT_EQ(backend.trimmed(0), "");
    EXPECT_EQ(backend.attr(0, 0), 0x1F);
}

} // namespace
} // namespace tarv::kit
