#pragma once
// Which dates and times exist: the rules behind every typed date, kept apart from any screen so
// that a form's field checks and a one-line date prompt share them.

#include <string_view>

namespace tarv {

// Gregorian: every fourth year, except centuries not divisible by 400.
bool leap_year(int year);
// The number of days of a month (1-12) in a year; 0 for a month that does not exist.
int days_in_month(int month, int year);

bool valid_month(int month);                   // 1-12
bool valid_date(int month, int day, int year); // the day exists in that month of that year
bool valid_hour(int hour);                     // 0-23
bool valid_minute(int minute);                 // 0-59

// Six typed digits mmddyy naming a date that exists; yy 00-69 mean 2000-2069 and 70-99 mean
// 1970-1999. Anything but exactly six digits is not a date.
bool valid_mmddyy(std::string_view text);

} // namespace tarv
