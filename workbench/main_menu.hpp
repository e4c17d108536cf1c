#pragma once
// The menu bar with its five pull-downs.

#include <memory>

#include "kit/menu.hpp"
#include "workbench/session/session.hpp"

namespace tarv::workbench {

// Tags the main loop looks at.
inline constexpr int kTagDosShell = 107;
inline constexpr int kTagExit = 109;

// Builds the menu system anew; its actions run the commands on the session.
std::unique_ptr<kit::Menu> build_main_menu(Session& session);

} // namespace tarv::workbench
