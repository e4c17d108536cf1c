/*
 * Builds the run's session; the critical-error handler reads the printer port each time it
 * prompts.
 */
#include "workbench/session/session.hpp"

#include "workbench/session/critical_error_prompt.hpp"

namespace tarv::workbench {

Session::Session(kit::Screen& screen)
    : frame(screen),
      critical([this] { return critical_error_prompt(frame.screen, settings.port); }) {}

} // namespace tarv::workbench
