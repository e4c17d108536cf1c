#pragma once
#include <string>

#include "kit/screen.hpp"
#include "workbench/catalog/critical_error.hpp"

namespace tarv::workbench {

// Asks what to do about a failing printer: "A" (abort) or "R" (retry), read straight from the
// keyboard, letters in either case; other keys are ignored. The end of the input aborts.
PrinterChoice critical_error_prompt(kit::Screen& screen, const std::string& port);

} // namespace tarv::workbench
