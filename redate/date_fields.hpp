#pragma once
// The date and time fields of the date window: their checks, the texts shown for a stamp, and
// the stamp built from what was typed.

#include "platform/file_stamp.hpp"

#include <optional>
#include <string>

namespace tarv::redate {

// The five New fields, two characters each; they live for the whole run.
struct NewFields {
    std::string month, day, year, hour, minute;
};

// The five Now texts of a stamp ("%02u"); the year as two digits (1980-1999 give 80-99,
// 2000-2079 give 00-79).
struct NowTexts {
    std::string month, day, year, hour, minute;
};
NowTexts now_texts(const platform::DosStamp& stamp);

// The New fields filled from a moment ("%02d": month, day, year's last two digits, hour,
// minute).
NewFields fields_from(const platform::DosStamp& stamp);

// The checks of the form: true accepts the text. The day must exist in the month the month check
// last saw, in the year of the year field's text (February 29 only in a leap year).
class DateChecks {
public:
    bool month(const std::string& text);
    bool day(const std::string& text, const std::string& year) const;
    static bool hour(const std::string& text);
    static bool minute(const std::string& text);

private:
    int last_month_ = 0;
};

// Why each field's check refuses a text, in one line: "13 is not a month", "02/30/90 is not a
// date" (with the month and year as they stand), "24 is not an hour", "60 is not a minute".
std::string month_refusal(const std::string& month);
std::string day_refusal(const std::string& month, const std::string& day, const std::string& year);
std::string hour_refusal(const std::string& hour);
std::string minute_refusal(const std::string& minute);

// Why the fields as typed cannot make a stamp: a field left empty or half filled ("Type the hour
// as two digits: hh"); nothing when every field holds two digits.
std::optional<std::string> incomplete(const NewFields& typed);

// The year of a two-digit year field: 00-79 mean 2000-2079, 80-99 mean 1980-1999; blank is 2000.
int full_year(const std::string& text);

// The stamp for the typed fields (a blank field counts as 0; years 00-79 mean 2000-2079), with
// the seconds bits of the file's old stamp.
platform::DosStamp stamp_from(const NewFields& fields, const platform::DosStamp& old);

} // namespace tarv::redate
