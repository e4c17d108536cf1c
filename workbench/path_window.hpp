#pragma once
// The path windows: the catalog's path and file name (File/Open, Save), the template's
// (File/Template).

#include <string_view>

#include "workbench/workbench.hpp"

namespace tarv::workbench {

inline constexpr int kEscape = 27;

// Edits the catalog name; in save mode also the same-time setting. 27 after Esc (nothing
// changed but what the file pick list set), else 0 with the catalog name built anew.
int path_window(Workbench& wb, std::string_view title);

// Edits the template name. 27 after Esc, else 0.
int template_path_window(Workbench& wb);

} // namespace tarv::workbench
