// Marks of the test back end's scripts, and the shared screen checks that find screens by them
// and say where they looked when a check fails.

#include "kit/test_backend.hpp"
#include "support/marked_screens.hpp"
#include "support/screen_checks.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace tarv::kit {
namespace {

using test::ever_showed;
using test::row_at;
using test::screen_at;
using test::Shows;
using ::testing::HasSubstr;
using ::testing::Not;

// Reads `count` keys, each after presenting a screen whose row 0 says how many came before.
void read_keys(TestBackend& backend, int count) {
    for (int i = 0; i < count; ++i) {
        const int before = static_cast<int>(backend.steps_read());
        Grid grid(backend.rows(), backend.cols());
        grid.put_text(0, 0, "after " + std::to_string(before) + " keys", 0x07);
        backend.present(grid, {});
        backend.read_event(-1);
    }
}

TEST(ScriptMarks, AMarkNamesTheScreenInPlaceWhenTheKeyAfterItWasRead) {
    TestBackend backend("#start a 'bc' #after-three Enter");
    read_keys(backend, 4);
    EXPECT_EQ(backend.mark_step("start"), 0u);
    EXPECT_EQ(backend.mark_step("after-three"), 3u);
    EXPECT_EQ(screen_at(backend, "after-three"), backend.screen_at_step(3));
    EXPECT_THAT(row_at(backend, "start", 0), Shows("after 0 keys"));
    EXPECT_THAT(row_at(backend, "after-three", 0), Shows("after 3 keys"));
    EXPECT_THAT(row_at(backend, "after-three", 1), Shows(""));
}

TEST(ScriptMarks, MarksCountOverEveryPushAndAMarkPushedAgainMoves) {
    TestBackend backend("a #shown b");
    read_keys(backend, 2);
    EXPECT_THAT(row_at(backend, "shown", 0), Shows("after 1 keys"));
    ASSERT_TRUE(backend.push("c d #shown e"));
    EXPECT_EQ(backend.mark_step("shown"), 4u);
    read_keys(backend, 3);
    EXPECT_THAT(row_at(backend, "shown", 0), Shows("after 4 keys"));
}

// A poll takes a Pause and then finds the key behind it; before a Wait it finds nothing, however
// often it looks, and the read that waits goes past the Wait to the key.
TEST(ScriptMarks, PollsPassAPauseButNotAWait) {
    TestBackend backend("Pause a Wait #typed b");
    EXPECT_EQ(backend.read_event(0).type, Event::Type::None);
    EXPECT_EQ(backend.read_event(0).key, char_key('a'));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(backend.read_event(0).type, Event::Type::None);
    EXPECT_EQ(backend.steps_left(), 2u);
    EXPECT_EQ(backend.read_event(-1).type, Event::Type::None); // the Wait, taken by a wait
    EXPECT_EQ(backend.read_event(0).key, char_key('b'));
    EXPECT_EQ(backend.mark_step("typed"), 3u);
}

TEST(ScriptMarks, AScriptThatCannotBeReadAddsNoMarks) {
    TestBackend backend("a #kept b");
    EXPECT_FALSE(backend.push("#lost c Bogus"));
    EXPECT_FALSE(backend.mark_step("lost").has_value());
    EXPECT_EQ(backend.mark_step("kept"), 1u);
    EXPECT_EQ(backend.steps_left(), 2u);
}

TEST(ScriptMarks, AMissingOrUnreachedMarkFailsNamingIt) {
    TestBackend backend("a #early b c #late d");
    read_keys(backend, 2);
    EXPECT_NONFATAL_FAILURE(screen_at(backend, "nowhere"),
                            "mark #nowhere is not in the key script");
    EXPECT_NONFATAL_FAILURE(screen_at(backend, "late"), "the run never reached mark #late");
    // Not even a check that a row lacks something passes on a screen never seen.
    EXPECT_NONFATAL_FAILURE(EXPECT_THAT(row_at(backend, "late", 3), Shows(Not(HasSubstr("x")))),
                            "row 3 at #late: the run never reached mark #late");
    EXPECT_THAT(row_at(backend, "early", 0), Shows("after 1 keys"));
}

TEST(ScriptMarks, AFailingRowCheckPrintsTheRowItsNumberAndTheMark) {
    TestBackend backend("a #opened b");
    read_keys(backend, 2);
    EXPECT_NONFATAL_FAILURE(
        EXPECT_THAT(row_at(backend, "opened", 0), Shows(HasSubstr("F1 - HELP"))),
        "row 0 at #opened was \"after 1 keys\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_THAT(row_at(backend, "opened", 0), Shows("after 2 keys")),
                            "row 0 at #opened was \"after 1 keys\"");
}

TEST(ScriptMarks, EverShowedLooksAtEveryScreenAndOtherwisePrintsTheLast) {
    TestBackend backend("a b c");
    read_keys(backend, 3);
    EXPECT_TRUE(ever_showed(backend, "after 1 keys"));
    const auto missing = ever_showed(backend, "after 3 keys");
    EXPECT_FALSE(missing);
    EXPECT_THAT(missing.message(), HasSubstr("none of the 3 screens showed \"after 3 keys\""));
    EXPECT_THAT(missing.message(), HasSubstr("the last was:\nafter 2 keys"));
    EXPECT_FALSE(ever_showed(TestBackend("a"), "anything"));
}

} // namespace
} // namespace tarv::kit
