/*
 * Builds the workbench; its critical-error prompt reads settings.port only when called.
 */
#include "workbench/workbench.hpp"

#include "workbench/critical_error_prompt.hpp"

namespace tarv::workbench {

Workbench::Workbench(kit::Screen& s)
    : screen(s), critical([this] { return critical_error_prompt(screen, settings.port); }) {}

} // namespace tarv::workbench
