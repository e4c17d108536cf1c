/*
 * Checks the calendar rules behind valid_date, valid_hour, valid_minute and valid_mmddyy; each
 * table pairs an input with the expected answer and prints the failing input beside any mismatch.
 */
#include "common/calendar.hpp"

#include <gtest/gtest.h>

namespace tarv {
namespace {

// February 29 holds in years divisible by 4, except centuries, which need 400: 2004 and 2000 pass
// while 2005, 1900 and 2100 fail. Month 0, month 13 and day 0 also fail.
TEST(Calendar, DatesThatExist) {
    struct Case {
        int month, day, year;
        bool valid;
    };
    const Case cases[] = {
        {1, 31, 1995, true},  {1, 32, 1995, false}, {4, 30, 1995, true},   {4, 31, 1995, false},
        {6, 31, 1995, false}, {9, 31, 1995, false}, {11, 31, 1995, false}, {12, 31, 1995, true},
        {2, 28, 2005, true},  {2, 29, 2005, false}, {2, 29, 2004, true},   {2, 30, 2004, false},
        {2, 29, 2000, true},  {2, 29, 1900, false}, {2, 29, 2100, false},  {1, 0, 1995, false},
        {0, 1, 1995, false},  {13, 1, 1995, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valid_date(c.month, c.day, c.year), c.valid)
            << c.month << "/" << c.day << "/" << c.year;
}

TEST(Calendar, HoursAndMinutes) {
    EXPECT_TRUE(valid_hour(0));
    EXPECT_TRUE(valid_hour(23));
    EXPECT_FALSE(valid_hour(24));
    EXPECT_FALSE(valid_hour(-1));
    EXPECT_TRUE(valid_minute(59));
    EXPECT_FALSE(valid_minute(60));
}

// The text must be exactly six digits giving month, day and a two-digit year, and that date must
// exist. Five or seven characters, a blank or a letter fail.
TEST(Calendar, SixTypedDigits) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"123199", true},  {"022900", true},                      // 00 is 2000, a leap year
        {"022904", true},  {"022905", false},  {"022970", false}, // 70 is 1970
        {"022972", true},  {"023104", false},  {"043000", true},  {"043100", false},
        {"130101", false}, {"000101", false},  {"010001", false}, {"01019", false},
        {"", false},       {"0101999", false}, {"01 199", false}, {"0101a9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valid_mmddyy(c.text), c.valid) << '"' << c.text << '"';
}

} // namespace
} // namespace tarv
