// The owner of a window: the window closes with its owner, once, and only its own.

#include "kit/owned_window.hpp"
#include "kit/test_backend.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace tarv::kit {
namespace {

class OwnedWindowTest : public ::testing::Test {
protected:
    TestBackend backend;
    Screen screen{backend};

    // The box covers three rows, from the given top, and columns 10-20. box(0) and box(3)
    // therefore share no row.
    WindowLayout box(int top) const { return {top, 10, top + 2, 20, border::Single, 0x71, 0x70}; }
    // Presents first, so the row read from the back end includes every window opened or closed
    // since the last read.
    std::string row(int r) {
        screen.present();
        return backend.row(r);
    }
};

TEST_F(OwnedWindowTest, ClosesAtTheEndOfItsScopeAndTheScreenUnderShowsAgain) {
    screen.clear_plain();
    screen.plain_write("under");
    const std::string before = row(0);
    const WindowHandle below = screen.open_window(box(3));
    {
        // The owner is a local of this block, so its destructor at the closing brace must close
        // the window and restore row 0.
        const OwnedWindow owned = open_owned_window(screen, box(0));
        ASSERT_TRUE(owned.is_open());
        EXPECT_EQ(screen.active(), owned.handle());
        EXPECT_NE(row(0), before);
    }
    EXPECT_EQ(screen.window_count(), 1u);
    // Closing the owned window hands the active window back to the one opened before it.
    EXPECT_EQ(screen.active(), below);
    EXPECT_EQ(row(0), before);
}

TEST_F(OwnedWindowTest, AMoveHandsTheWindowOnAndAnAssignmentClosesTheOneHeld) {
    OwnedWindow first = open_owned_window(screen, box(0));
    const WindowHandle handle = first.handle();
    OwnedWindow second = std::move(first);
    EXPECT_FALSE(first.is_open()); // NOLINT(bugprone-use-after-move): moved-from owns nothing
    EXPECT_EQ(second.handle(), handle);
    EXPECT_NE(screen.window(handle), nullptr);

    // Assigning a new owner closes the window that second held, so the old handle no longer
    // resolves and one window remains.
    second = open_owned_window(screen, box(5));
    EXPECT_EQ(screen.window(handle), nullptr);
    EXPECT_EQ(screen.window_count(), 1u);
    second.close();
    EXPECT_EQ(screen.window_count(), 0u);
}

TEST_F(OwnedWindowTest, AWindowClosedAnotherWayIsNotClosedTwiceNorIsAnother) {
    OwnedWindow owned = open_owned_window(screen, box(0));
    // This closes the owned window behind its owner's back. The two close calls on the owner that
    // follow must leave the later window open.
    screen.close_all();
    const WindowHandle later = screen.open_window(box(5));
    owned.close();
    owned.close();
    EXPECT_NE(screen.window(later), nullptr);
    EXPECT_FALSE(owned.is_open());
}

TEST_F(OwnedWindowTest, AnImpossibleGeometryOwnsNothing) {
    // A bottom at 4, above the top at 5, cannot be laid out, so the owner holds handle 0 and no
    // window opens.
    const OwnedWindow owned = open_owned_window(screen, {5, 10, 4, 20, border::Single, 0x07, 0x07});
    EXPECT_FALSE(owned.is_open());
    EXPECT_EQ(owned.handle(), 0);
    EXPECT_EQ(screen.window_count(), 0u);
}

} // namespace
} // namespace tarv::kit
