#pragma once
// The search-string and date prompts of the view and of delete, extract and move.

#include "workbench/workbench.hpp"

namespace tarv::workbench {

// 0 when accepted (the search string updated), 1 after Esc.
int search_string_prompt(Workbench& wb);
// 0 when accepted (the date limit set from the typed mmddyy), 1 after Esc (the limit stays 0).
int date_prompt(Workbench& wb);

} // namespace tarv::workbench
