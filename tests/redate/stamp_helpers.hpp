/*
 * Sets and reads a file's modification time as local calendar fields, so tests can write expected
 * stamps the way the program shows them. LocalTime compares field by field and prints itself in
 * failure messages.
 */
#pragma once
// Setting and reading file times in local time for the tests.

#include <sys/stat.h>
#include <sys/time.h>

#include <ctime>
#include <ostream>
#include <string>

namespace tarv::test {

struct LocalTime {
    int year, month, day, hour, minute, second;
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// tm_isdst -1 lets mktime decide daylight saving; the access and modification times both get the
// same whole second.
inline void set_mtime(const std::string& path, const LocalTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    const std::time_t when = std::mktime(&tm);
    struct timeval times[2] = {{when, 0}, {when, 0}};
    ::utimes(path.c_str(), times);
}

// Reads the stamp back through localtime_r, matching set_mtime in the same time zone.
inline LocalTime mtime(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    std::tm tm{};
    ::localtime_r(&st.st_mtime, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

inline std::ostream& operator<<(std::ostream& os, const LocalTime& t) {
    return os << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":" << t.minute << ":"
              << t.second;
}

} // namespace tarv::test
