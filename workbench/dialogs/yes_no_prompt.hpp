#pragma once
// A question the user answers with Y or N in a message window.

#include <string_view>

#include "kit/screen.hpp"

namespace tarv::workbench {

// Shows the question until Y or N is typed (either case); true for Y. Esc, and input that has
// ended, answer N.
bool yes_no_prompt(kit::Screen& screen, std::string_view question);

} // namespace tarv::workbench
