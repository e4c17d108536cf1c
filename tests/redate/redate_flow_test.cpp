// redate's flows end to end on the test back end, checking the files' real stamps afterwards.

#include "kit/test_backend.hpp"
#include "redate/redate.hpp"
#include "stamp_helpers.hpp"
#include "support/marked_screens.hpp"
#include "support/screen_checks.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

namespace tarv::redate {
namespace {

using test::LocalTime;
using test::mtime;
using test::screen_at;
using test::set_mtime;
using test::Shows;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Packs a date and time the way the DOS stamp words hold them: the year as an offset from 1980
// above bit 9, the month from bit 5 and the day in the low bits, then the hour from bit 11 and the
// minute from bit 5, with the seconds left 0. For example, clock_at(2000, 6, 15, 10, 30) gives (20
// << 9) | (6 << 5) | 15 for the date and (10 << 11) | (30 << 5) for the time.
platform::DosStamp clock_at(int year, int month, int day, int hour, int minute) {
    return {static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day),
            static_cast<std::uint16_t>((hour << 11) | (minute << 5))};
}

// Each test works in its own temporary directory, made the current one, so bare names and patterns
// such as "*.txt" resolve inside it.
class RedateFlow : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string saved_cwd;
    kit::TestBackend backend;
    kit::Screen screen{backend};

    void SetUp() override {
        char buf[4096];
        // If the current directory cannot be read, "." is saved instead; TearDown changes back so
        // the next test starts from where this one began.
        saved_cwd = ::getcwd(buf, sizeof buf) ? buf : ".";
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    }
    void TearDown() override { (void)::chdir(saved_cwd.c_str()); }

    // Returns the full path, so a test can read the stamp back after redate has worked on the bare
    // name.
    std::string file(const std::string& name, const LocalTime& t) {
        const std::string path = dir / name;
        test::write_file(path, "data\r\n");
        set_mtime(path, t);
        return path;
    }
    // The keys are queued before the run, and the clock always reads 06/15/00 10:30, which is what
    // the first form offers.
    Outcome run(const std::string& parameter, const char* keys) {
        EXPECT_TRUE(backend.push(keys)) << backend.error();
        return redate::run(screen, parameter, [] { return clock_at(2000, 6, 15, 10, 30); });
    }
    // Row r of the screen shown when the key after #mark was read, for Shows.
    test::MarkedRow row(std::string_view mark, int r) const {
        return test::row_at(backend, mark, r);
    }
};

// The keys fill every field except the last minute digit before #last-digit, so that mark's screen
// shows the minute field holding only "5".
TEST_F(RedateFlow, PlainFileShowsItsStampAndTakesTheNewOne) {
    const auto path = file("a.txt", {1995, 3, 3, 14, 7, 31});
    const Outcome out = run("a.txt", "#form '123105235' #last-digit '9' Enter");
    EXPECT_EQ(out.status, 0);
    EXPECT_TRUE(out.keep_screen);
    // The window on rows 10-14, centred: the title is 19 wide, the window 23.
    EXPECT_THAT(row("form", 10), Shows("                            ┌─────────────────────┐"));
    EXPECT_THAT(row("form", 11), Shows("                            │ A.TXT               │"));
    EXPECT_THAT(row("form", 12), Shows("                            │ Now: 03/03/95 14:07 │"));
    EXPECT_THAT(row("form", 13), Shows("                            │ New:   /  /     :   │"));
    EXPECT_THAT(row("form", 14), Shows("                            └─────────────────────┘"));
    const kit::Grid& form = screen_at(backend, "form");
    EXPECT_EQ(form.at(11, 30).attr, 0x71);
    EXPECT_EQ(form.at(10, 28).attr, 0x70);
    EXPECT_EQ(form.at(13, 35).attr, 0x1F); // the month field being edited
    EXPECT_THAT(row("last-digit", 13),
                Shows("                            │ New: 12/31/05 23:5  │"));
    EXPECT_EQ(mtime(path), (LocalTime{2005, 12, 31, 23, 59, 31})); // the seconds stay
    EXPECT_EQ(backend.trimmed(0), "File A.TXT");
    EXPECT_EQ(backend.trimmed(1), "File date/time now set to 12/31/05 23:59");
    EXPECT_EQ(backend.trimmed(2), "");
    EXPECT_EQ(screen.window_count(), 0u);
}

// "*.txt" takes a.txt and b.TXT whatever their case, and leaves c.dat alone.
TEST_F(RedateFlow, PatternGoesThroughEveryMatchOfferingTheLastValues) {
    const auto a = file("a.txt", {1990, 1, 1, 0, 0, 0});
    const auto b = file("b.TXT", {1991, 1, 1, 0, 0, 0});
    const auto other = file("c.dat", {1992, 1, 1, 0, 0, 0});
    // At #second only Enter is pressed, so b.TXT takes exactly what the second form offered, the
    // values typed for a.txt.
    const Outcome out = run("*.txt", "#first '0102030405' Enter #second Enter");
    EXPECT_EQ(out.status, 0);
    // The first form offers the clock's values; the second the values accepted for the first.
    EXPECT_THAT(row("first", 11), Shows("                            │ A.TXT               │"));
    EXPECT_THAT(row("first", 13), Shows("                            │ New: 06/15/00 10:30 │"));
    EXPECT_THAT(row("second", 11), Shows("                            │ B.TXT               │"));
    EXPECT_THAT(row("second", 13), Shows("                            │ New: 01/02/03 04:05 │"));
    // The first file's message shows under the second window.
    EXPECT_THAT(row("second", 0), Shows("File A.TXT"));
    EXPECT_EQ(mtime(a), (LocalTime{2003, 1, 2, 4, 5, 0}));
    EXPECT_EQ(mtime(b), (LocalTime{2003, 1, 2, 4, 5, 0}));
    EXPECT_EQ(mtime(other), (LocalTime{1992, 1, 1, 0, 0, 0}));
    EXPECT_EQ(backend.trimmed(0), "File B.TXT");
    EXPECT_EQ(backend.trimmed(1), "File date/time now set to 01/02/03 04:05");
}

TEST_F(RedateFlow, EscLeavesTheStampAndTheRunGoesOn) {
    const auto a = file("a.txt", {1990, 1, 1, 0, 0, 0});
    const auto b = file("b.txt", {1991, 1, 1, 0, 0, 0});
    // "?.TXT" matches both one-letter names; the '12' typed before Esc is dropped along with
    // a.txt's turn.
    const Outcome out = run("?.TXT", "'12' Esc #second Enter");
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(mtime(a), (LocalTime{1990, 1, 1, 0, 0, 0}));
    // Esc kept the values the fields had: the second form offers the clock's.
    EXPECT_THAT(row("second", 13), Shows("                            │ New: 06/15/00 10:30 │"));
    EXPECT_THAT(row("second", 0), Shows("Operation aborted, A.TXT date not changed."));
    // Enter alone on b.txt's form sets the clock's values, with seconds 0.
    EXPECT_EQ(mtime(b), (LocalTime{2000, 6, 15, 10, 30, 0}));
}

TEST_F(RedateFlow, EscOnAPlainFile) {
    const auto a = file("a.txt", {1990, 1, 1, 0, 0, 0});
    const Outcome out = run("a.txt", "Esc");
    EXPECT_EQ(out.status, 0);
    EXPECT_TRUE(out.keep_screen);
    EXPECT_EQ(backend.trimmed(0), "Operation aborted, A.TXT date not changed.");
    EXPECT_EQ(mtime(a), (LocalTime{1990, 1, 1, 0, 0, 0}));
}

// Runs the date setter on d.txt with the keys typed, on June 15, 2000; its screens stay in the
// back end.
void run_typed(kit::TestBackend& backend, const char* keys) {
    // A screen of its own on the given back end, so each case starts with nothing drawn.
    kit::Screen screen(backend);
    ASSERT_TRUE(backend.push(keys)) << backend.error();
    // The outcome is not looked at: the cases judge by the file's stamp and the screen's messages.
    redate::run(screen, "d.txt", [] { return clock_at(2000, 6, 15, 10, 30); });
}

TEST_F(RedateFlow, TypedDatesAndWhatTheyBecome) {
    struct Case {
        const char* keys;
        LocalTime want;
        const char* result;
    };
    // The years show the two-digit rule: 79 becomes 2079 and 80 becomes 1980. Every stamp that is
    // set keeps the old seconds, 7.
    const Case cases[] = {
        // 02/30 is refused at the day field: the cursor goes back to its first character, and
        // what is typed once the refusal is seen goes there.
        {"'0230' Pause Enter '28' '05' '1200' Enter", {2005, 2, 28, 12, 0, 7}, "02/28/05 12:00"},
        {"'0229041200' Enter", {2004, 2, 29, 12, 0, 7}, "02/29/04 12:00"},
        // 13 is refused at the month field.
        {"'13' Pause Enter '11' '30' '99' '0000' Enter", {1999, 11, 30, 0, 0, 7}, "11/30/99 00:00"},
        {"'0101790000' Enter", {2079, 1, 1, 0, 0, 7}, "01/01/79 00:00"},
        {"'0101800000' Enter", {1980, 1, 1, 0, 0, 7}, "01/01/80 00:00"},
        // The digits typed ahead of a refusal do not shift into the other fields: nothing is set
        // from them.
        {"'0230901200' Enter", {1990, 1, 1, 0, 0, 7}, nullptr},
        // Enter with fields empty or half filled sets nothing.
        {"'0704' Enter", {1990, 1, 1, 0, 0, 7}, nullptr},
        {"'0704001' Enter", {1990, 1, 1, 0, 0, 7}, nullptr},
        // Hours past 23 and minutes past 59 are refused.
        {"'0101012' '4' Pause Enter '2' '3' '60' Pause Enter Esc", {1990, 1, 1, 0, 0, 7}, nullptr},
    };
    for (const auto& c : cases) {
        // The file is written again with its 1990 stamp for each case, so a case that sets nothing
        // leaves exactly 01/01/90 00:00:07.
        const auto path = file("d.txt", {1990, 1, 1, 0, 0, 7});
        // A fresh back end for each case, so trimmed(1) reads only this case's message.
        kit::TestBackend fresh;
        ASSERT_NO_FATAL_FAILURE(run_typed(fresh, c.keys));
        EXPECT_EQ(mtime(path), c.want) << c.keys;
        // A null result marks a case where nothing is set, so there is no message to check.
        if (c.result != nullptr) {
            EXPECT_EQ(fresh.trimmed(1), std::string("File date/time now set to ") + c.result)
                << c.keys;
        }
    }
}

// Each script pauses after the refused input and puts #told before the Enter that follows, so the
// screen at #told is the one showing the refusal; the Esc at the end closes the run.
TEST_F(RedateFlow, ARefusedValueSaysWhy) {
    struct Case {
        const char* keys;
        const char* why;
    } cases[] = {
        {"'13' Pause #told Enter Esc", "13 is not a month"},
        {"'0230' Pause #told Enter Esc", "02/30/   is not a date"},
        {"'12319924' Pause #told Enter Esc", "24 is not an hour"},
        {"'123199' Enter Pause #told Enter Esc", "Type the hour as two digits: hh"},
        {"'12319923' '5' Enter Pause #told Enter Esc", "Type the minute as two digits: mm"},
    };
    for (const auto& c : cases) {
        const auto path = file("d.txt", {1990, 1, 1, 0, 0, 7});
        kit::TestBackend fresh;
        ASSERT_NO_FATAL_FAILURE(run_typed(fresh, c.keys));
        EXPECT_NE(screen_at(fresh, "told").text().find(c.why), std::string::npos) << c.keys;
        // A refusal never sets a stamp, and neither does the Esc that follows it.
        EXPECT_EQ(mtime(path), (LocalTime{1990, 1, 1, 0, 0, 7})) << c.keys;
    }
}

// A missing plain name ends the run before any key is read: status 1, row 0 blank and the message
// on row 1.
TEST_F(RedateFlow, MissingFileEndsTheRunWithItsMessage) {
    const Outcome out = run("nothere.txt", "");
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.keep_screen);
    EXPECT_EQ(backend.trimmed(0), "");
    EXPECT_EQ(backend.trimmed(1), "Cannot find NOTHERE.TXT");
    EXPECT_EQ(backend.steps_read(), 0u);
}

TEST_F(RedateFlow, PatternWithoutMatchSaysSo) {
    file("a.txt", {1990, 1, 1, 0, 0, 0});
    const Outcome out = run("*.cat", "");
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.keep_screen);
    // The whole 24-row screen: a blank row, the message with the pattern upper-cased, then 22
    // empty rows.
    EXPECT_EQ(backend.screen().text(), "\nNo files match *.CAT.\n" + std::string(22, '\n'));
}

// Neither the directory sub.txt nor the dot-file counts as a match, so the run ends as if nothing
// matched.
TEST_F(RedateFlow, DirectoriesAndHiddenFilesAreNotMatched) {
    ASSERT_EQ(::mkdir((dir / "sub.txt").c_str(), 0755), 0);
    file(".hidden.txt", {1990, 1, 1, 0, 0, 0});
    const Outcome out = run("*.txt", "");
    EXPECT_EQ(out.status, 1);
}

TEST_F(RedateFlow, PatternWithADirectoryPrefix) {
    ASSERT_EQ(::mkdir((dir / "Sub").c_str(), 0755), 0);
    const auto a = file("Sub/x.txt", {1990, 1, 1, 0, 0, 0});
    const Outcome out = run("sub/*.*", "#form Enter");
    EXPECT_EQ(out.status, 0);
    EXPECT_THAT(row("form", 11), Shows("                            │ SUB/X.TXT           │"));
    EXPECT_EQ(mtime(a), (LocalTime{2000, 6, 15, 10, 30, 0}));
}

// Six nested directories of the form "directoryNx" make a full path too long for the window's
// title row.
TEST_F(RedateFlow, LongPathIsShortenedFromTheLeft) {
    std::string sub;
    for (int i = 0; i < 6; ++i) {
        sub += (i ? "/" : "") + std::string("directory") + std::to_string(i) + "x";
        ASSERT_EQ(::mkdir((dir / sub).c_str(), 0755), 0);
    }
    const auto path = file(sub + "/file.txt", {1990, 1, 1, 0, 0, 0});
    // The full absolute path is passed, so the name to show is as long as the whole path.
    const Outcome out = run(path, "#form Esc");
    EXPECT_EQ(out.status, 0);
    EXPECT_THAT(row("form", 11), Shows(StartsWith("│ ...")));
    EXPECT_THAT(row("form", 11), Shows(HasSubstr("/FILE.TXT │")));
    EXPECT_EQ(screen_at(backend, "form").at(11, 79).ch, 0xB3); // the right border still shows
}

} // namespace
} // namespace tarv::redate
