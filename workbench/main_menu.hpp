#pragma once
// The menu bar with its five pull-downs.

#include <memory>

#include "kit/menu.hpp"
#include "workbench/workbench.hpp"

namespace tarv::workbench {

// Tags the main loop looks at.
inline constexpr int kTagDosShell = 107;
inline constexpr int kTagExit = 109;

// Builds the menu system anew; its actions run the workbench's operations.
std::unique_ptr<kit::Menu> build_main_menu(Workbench& wb);

} // namespace tarv::workbench
