#pragma once
// The search-string and date prompts of the view and of delete, extract and move.

#include <optional>
#include <string>

#include "kit/dialog_result.hpp"
#include "kit/form.hpp"
#include "kit/owned_window.hpp"
#include "kit/screen.hpp"

namespace tarv::workbench {

enum class DateDirection { Newer, Older };

// Reads a form with the caret shown; the caret and the help category are as they were after.
kit::DialogResult read_with_caret(kit::Screen& screen, kit::Form& form);
// A prompt of one field (the usual field colours) in a window that is closed after it.
kit::DialogResult read_one_field(kit::Screen& screen, kit::OwnedWindow window,
                                 const kit::FieldDef& field);
// The field of the text prompts: 40 characters at row 1, column 1, kept upper-cased.
kit::FieldDef text_prompt_field(std::string& text);

// Edits the search string (kept upper-cased, without trailing blanks).
kit::DialogResult search_string_prompt(kit::Screen& screen, std::string& search);
// Edits the date (mmddyy); the date limit (yyyymmdd) of what was typed, or nothing after Esc.
std::optional<long> date_prompt(kit::Screen& screen, DateDirection direction,
                                std::string& date_text);

} // namespace tarv::workbench
