#pragma once
// Which entries qualify: all of them, those holding (or not holding) a search string, or those
// newer or older than a date. Shared by the view and by delete, extract and move.

#include <string>
#include <string_view>

namespace tarv::workbench {

enum class SelectionMode { NonMatching = 0, Matching = 1, Select = 2 };

struct Selection {
    bool on = false;
    SelectionMode mode = SelectionMode::Matching;
    bool newer = false;
    bool older = false;
    long date_limit = 0;      // yyyymmdd; 0 = no date selection
    std::string search;       // upper case, no trailing blanks; kept between operations
    std::string date_text;    // mmddyy as typed; kept between operations

    // Ends the selection of one command; the search string and date text stay as defaults.
    void clear_command() {
        on = false;
        newer = older = false;
        date_limit = 0;
        mode = SelectionMode::Matching;
    }
};

// The date limit of a typed mmddyy: yy 70-99 means 19yy, 00-69 means 20yy.
long date_limit_from_text(std::string_view mmddyy);

} // namespace tarv::workbench
