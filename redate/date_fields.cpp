/*
 * Converts between DOS date and time stamps and the two-character texts of the date form, and
 * checks those texts. A stamp's date word holds years since 1980 in bits 9-15, the month in bits
 * 5-8 and the day in bits 0-4. Its time word holds the hour in bits 11-15, the minute in bits 5-10
 * and the seconds bits in bits 0-4. now_texts and fields_from read these bits, and stamp_from
 * packs typed texts back into them. DateChecks keeps the month it last checked, so a day check
 * relies on the month check having run before it.
 */
#include "redate/date_fields.hpp"

#include "common/calendar.hpp"

#include <cctype>
#include <cstdio>

namespace tarv::redate {
namespace {

// The decimal value of a field's text: leading blanks skipped, digits up to the first other
// character; a blank field is 0.
int number(const std::string& text) {
    // Only spaces are skipped, so "7 " and " 7" both give 7, and a text with no digits gives 0.
    int value = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

std::string two_digits(unsigned value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u", value);
    return buf;
}

} // namespace

NowTexts now_texts(const platform::DosStamp& stamp) {
    // Years since 1980 plus 80, wrapped past 99: a years field of 45 gives 125, shown as "25".
    unsigned year = (stamp.date >> 9) + 80u;
    if (year > 99)
        year -= 100;
    return {two_digits((stamp.date >> 5) & 0x0Fu), two_digits(stamp.date & 0x1Fu), two_digits(year),
            two_digits(stamp.time >> 11), two_digits((stamp.time >> 5) & 0x3Fu)};
}

NewFields fields_from(const platform::DosStamp& stamp) {
    const unsigned year = 1980u + (stamp.date >> 9);
    return {two_digits((stamp.date >> 5) & 0x0Fu), two_digits(stamp.date & 0x1Fu),
            two_digits(year % 100), two_digits(stamp.time >> 11),
            two_digits((stamp.time >> 5) & 0x3Fu)};
}

bool DateChecks::month(const std::string& text) {
    // The month is stored before it is validated, so a refused month still becomes the month that
    // the next day check uses.
    last_month_ = number(text);
    return valid_month(last_month_);
}

bool DateChecks::day(const std::string& text, const std::string& year) const {
    return valid_date(last_month_, number(text), full_year(year));
}

bool DateChecks::hour(const std::string& text) {
    return valid_hour(number(text));
}

bool DateChecks::minute(const std::string& text) {
    return valid_minute(number(text));
}

namespace {

std::string shown(const std::string& text) {
    std::string out = text;
    // Pads a short text with spaces and cuts a longer one, so each part of a refusal is exactly
    // two columns wide.
    out.resize(2, ' ');
    return out;
}

bool two_digits_typed(const std::string& text) {
    return text.size() >= 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
           std::isdigit(static_cast<unsigned char>(text[1]));
}

} // namespace

std::string month_refusal(const std::string& month) {
    return shown(month) + " is not a month";
}

std::string day_refusal(const std::string& month, const std::string& day, const std::string& year) {
    return shown(month) + "/" + shown(day) + "/" + shown(year) + " is not a date";
}

std::string hour_refusal(const std::string& hour) {
    return shown(hour) + " is not an hour";
}

std::string minute_refusal(const std::string& minute) {
    return shown(minute) + " is not a minute";
}

std::optional<std::string> incomplete(const NewFields& typed) {
    struct Named {
        const std::string& text;
        const char* what;
        const char* form;
    };
    const Named fields[] = {{typed.month, "month", "mm"},
                            {typed.day, "day", "dd"},
                            {typed.year, "year", "yy"},
                            {typed.hour, "hour", "hh"},
                            {typed.minute, "minute", "mm"}};
    // Fields are tried in form order, and only the first one without two leading digits is
    // reported.
    for (const Named& field : fields) {
        if (!two_digits_typed(field.text))
            return std::string("Type the ") + field.what + " as two digits: " + field.form;
    }
    return std::nullopt;
}

int full_year(const std::string& text) {
    const int year = number(text);
    // "95" gives 1995 and "05" gives 2005.
    return year < 80 ? 2000 + year : 1900 + year;
}

platform::DosStamp stamp_from(const NewFields& fields, const platform::DosStamp& old) {
    // For example, year "05" gives 25 years, and month "02" with day "09" gives the date 25<<9 |
    // 2<<5 | 9. The masks keep each value inside its bits, and the low five time bits are copied
    // from the old stamp.
    const int years = full_year(fields.year) - 1980;
    const auto date = static_cast<std::uint16_t>(
        ((years & 0x7F) << 9) | ((number(fields.month) & 0x0F) << 5) | (number(fields.day) & 0x1F));
    const auto time =
        static_cast<std::uint16_t>(((number(fields.hour) & 0x1F) << 11) |
                                   ((number(fields.minute) & 0x3F) << 5) | (old.time & 0x1F));
    return {date, time};
}

} // namespace tarv::redate
