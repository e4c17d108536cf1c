/*
 * Turns a typed mmddyy date into the yyyymmdd number used as a date limit.
 */
#include "workbench/catalog/selection.hpp"

#include "common/text.hpp"

namespace tarv::workbench {

long date_limit_from_text(std::string_view mmddyy) {
    const std::string_view text = strip_trailing(mmddyy, ' ');
    const long yy = text.size() > 4 ? decimal_value(text.substr(4, 2)) : 0;
    long year = 1900 + yy;
    // Years before 1970 move a century on: "031505" gives 1905, then 2005, then 20050315.
    if (year < 1970)
        year += 100;
    return year * 10000 + decimal_value(text.substr(0, std::min<std::size_t>(4, text.size())));
}

} // namespace tarv::workbench
