/*
 * Checks the redate helpers that turn a packed DOS date and time into two-digit texts and back,
 * validate typed month, day, hour and minute fields, and fit a path into a window title. The stamp
 * helper builds the packed values fed in and expected, so every case reads as a calendar date.
 */
#include "redate/date_fields.hpp"
#include "redate/date_window.hpp"

#include <gtest/gtest.h>

namespace tarv::redate {
namespace {

// DOS packing: years since 1980 in bits 9-15, month in 5-8, day in 0-4; hour in 11-15, minute in
// 5-10, seconds halved in 0-4. 1995-03-03 gives (15 << 9) | (3 << 5) | 3 = 7779, and an odd second
// such as 31 is stored as 15, i.e. 30.
platform::DosStamp stamp(int year, int month, int day, int hour, int minute, int second) {
    return {static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day),
            static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2))};
}

// Only the last two digits of the year are shown: 2079 gives "79" and 2000 gives "00".
TEST(DateFields, NowTextsShowTwoDigitYears) {
    const NowTexts t = now_texts(stamp(1995, 3, 3, 14, 7, 0));
    EXPECT_EQ(t.month + "/" + t.day + "/" + t.year + " " + t.hour + ":" + t.minute,
              "03/03/95 14:07");
    EXPECT_EQ(now_texts(stamp(1980, 1, 1, 0, 0, 0)).year, "80");
    EXPECT_EQ(now_texts(stamp(2000, 1, 1, 0, 0, 0)).year, "00");
    EXPECT_EQ(now_texts(stamp(2079, 1, 1, 0, 0, 0)).year, "79");
    EXPECT_EQ(now_texts(stamp(2099, 1, 1, 0, 0, 0)).year, "99");
}

// Each case uses a fresh DateChecks, and its day check follows the month given to it first: "04"
// then "31" is refused, and after a refused month every day is refused. A blank year counts as
// 2000, "76" as the leap year 2076, "99" as 1999.
TEST(DateFields, ChecksAcceptOnlyRealValues) {
    struct Case {
        const char* month; // fed to the month check first
        const char* day;
        const char* year; // the year field's text when the day is checked
        bool month_accepted, day_accepted;
    };
    const Case cases[] = {
        {"01", "31", "95", true, true},
        {"12", "31", "95", true, true},
        {"00", "01", "95", false, false},
        {"13", "01", "95", false, false},
        {"02", "29", "04", true, true},
        {"02", "30", "04", true, false},
        {"04", "30", "95", true, true},
        {"04", "31", "95", true, false},
        {"06", "31", "95", true, false},
        {"09", "31", "95", true, false},
        {"11", "31", "95", true, false},
        {"07", "31", "95", true, true},
        {"01", "00", "95", true, false},
        {"01", "  ", "95", true, false},
        {"  ", "31", "95", false, false},
        // February 29 only in a leap year; a blank year is 2000, 00-79 are 2000-2079.
        {"02", "29", "05", true, false},
        {"02", "29", "  ", true, true},
        {"02", "29", "00", true, true},
        {"02", "29", "96", true, true},
        {"02", "29", "99", true, false},
        {"02", "29", "76", true, true},
        {"02", "28", "05", true, true},
    };
    for (const auto& c : cases) {
        DateChecks checks;
        EXPECT_EQ(checks.month(c.month), c.month_accepted) << c.month;
        EXPECT_EQ(checks.day(c.day, c.year), c.day_accepted)
            << c.month << "/" << c.day << "/" << c.year;
    }
    EXPECT_TRUE(DateChecks::hour("23"));
    EXPECT_FALSE(DateChecks::hour("24"));
    // A blank hour is accepted, unlike a blank day.
    EXPECT_TRUE(DateChecks::hour("  "));
    EXPECT_TRUE(DateChecks::minute("59"));
    EXPECT_FALSE(DateChecks::minute("60"));
}

TEST(DateFields, StampFromTypedFields) {
    // The old time's 31 seconds are stored as 30, and every expected stamp keeps 30: the seconds
    // come from the old stamp, the other fields from the typed texts.
    const auto old = stamp(1995, 3, 3, 14, 7, 31);
    struct Case {
        NewFields typed;
        platform::DosStamp want;
    };
    const Case cases[] = {
        {{"12", "31", "05", "23", "59"}, stamp(2005, 12, 31, 23, 59, 30)},
        {{"01", "01", "79", "00", "00"}, stamp(2079, 1, 1, 0, 0, 30)},
        {{"01", "01", "80", "00", "00"}, stamp(1980, 1, 1, 0, 0, 30)},
        {{"06", "15", "  ", "  ", "  "}, stamp(2000, 6, 15, 0, 0, 30)}, // blanks count as 0
    };
    for (const auto& c : cases) {
        // Year "79" gives 2079 and "80" gives 1980, following the 00-79 rule.
        const auto got = stamp_from(c.typed, old);
        EXPECT_EQ(got.date, c.want.date) << c.typed.year;
        EXPECT_EQ(got.time, c.want.time) << c.typed.year;
    }
}

TEST(DateFields, FieldsFromTheClock) {
    const NewFields f = fields_from(stamp(2000, 6, 5, 9, 3, 0));
    // Each field is a zero-padded two-digit text: 06, 05, 00, 09, 03.
    EXPECT_EQ(f.month + f.day + f.year + f.hour + f.minute, "0605000903");
}

TEST(DateWindow, TitlesAreAtLeast19WideAndNeverWiderThan76) {
    // A short title is padded with spaces to 19 characters: "A.TXT" plus 14.
    EXPECT_EQ(window_title("A.TXT"), "A.TXT              ");
    const std::string long_path = "/" + std::string(100, 'D') + "/FILE.TXT";
    const std::string t = window_title(long_path);
    // A long path is cut to 76 characters by replacing its start with "...", so the end of the
    // path and the file name stay visible.
    EXPECT_EQ(t.size(), 76u);
    EXPECT_EQ(t.substr(0, 3), "...");
    EXPECT_EQ(t.substr(t.size() - 9), "/FILE.TXT");
}

} // namespace
} // namespace tarv::redate
