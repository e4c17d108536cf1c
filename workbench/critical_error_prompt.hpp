#pragma once
#include <string>

#include "kit/screen.hpp"

namespace tarv::workbench {

// Asks what to do about a failing printer: "A" (abort) or "R" (retry), read straight from the
// keyboard, letters in either case; other keys are ignored.
char critical_error_prompt(kit::Screen& screen, const std::string& port);

} // namespace tarv::workbench
