/*
 * Checks whether typed dates and times exist: valid_mmddyy rejects anything but six digits, makes
 * the two-digit year a full one and asks valid_date, which leans on days_in_month and its
 * leap-year rule.
 */
#include "common/calendar.hpp"

namespace tarv {
namespace {

constexpr int kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The two-digit year of a date prompt as a full year.
int prompt_year(int yy) {
    // Pivots at 70, so 69 gives 2069 and 70 gives 1970.
    return yy < 70 ? 2000 + yy : 1900 + yy;
}

// The value of two digits.
int two_digit_value(std::string_view text) {
    return (text[0] - '0') * 10 + (text[1] - '0');
}

} // namespace

bool leap_year(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int days_in_month(int month, int year) {
    if (!valid_month(month))
        return 0;
    // February of 2000 gets 29 days (divisible by 400), of 1900 only 28.
    return month == 2 && leap_year(year) ? 29 : kDaysInMonth[month - 1];
}

bool valid_month(int month) {
    return month >= 1 && month <= 12;
}

bool valid_date(int month, int day, int year) {
    // A month outside 1-12 has 0 days, so no day passes.
    return day >= 1 && day <= days_in_month(month, year);
}

bool valid_hour(int hour) {
    return hour >= 0 && hour <= 23;
}

bool valid_minute(int minute) {
    return minute >= 0 && minute <= 59;
}

bool valid_mmddyy(std::string_view text) {
    if (text.size() != 6)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return valid_date(two_digit_value(text.substr(0, 2)), two_digit_value(text.substr(2, 2)),
                      prompt_year(two_digit_value(text.substr(4, 2))));
}

} // namespace tarv
