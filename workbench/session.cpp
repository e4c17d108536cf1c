/*
 * Sets up the session; its critical-error handler prompts on the screen and reads the port at call
 * time.
 */
#include "workbench/session.hpp"

#include "workbench/critical_error_prompt.hpp"

namespace tarv::workbench {

Session::Session(kit::Screen& screen)
    : frame(screen),
      critical([this] { return critical_error_prompt(frame.screen, settings.port); }) {}

} // namespace tarv::workbench
