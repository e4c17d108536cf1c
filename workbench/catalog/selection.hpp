#pragma once
// Which entries qualify: all of them, those holding (or not holding) a search string, or those
// newer or older than a date. Shared by the view and by delete, extract and move.

#include <string>
#include <string_view>

namespace tarv::workbench {

enum class SelectionMode { NonMatching = 0, Matching = 1, Select = 2 };

// The selection of one command. Without `on` every entry qualifies (but none in the
// non-matching mode).
struct Selection {
    bool on = false;
    SelectionMode mode = SelectionMode::Matching;
    bool newer = false;
    bool older = false;
    long date_limit = 0; // yyyymmdd; 0 = no date selection
    std::string search;  // upper case, no trailing blanks
};

// The date limit of a typed mmddyy: yy 70-99 means 19yy, 00-69 means 20yy.
long date_limit_from_text(std::string_view mmddyy);

} // namespace tarv::workbench
