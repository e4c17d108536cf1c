#pragma once
// The path windows: the catalog's path and file name (File/Open, Save), the template's
// (File/Template).

#include <string_view>

#include "kit/dialog_result.hpp"
#include "workbench/session/session.hpp"

namespace tarv::workbench {

enum class PathMode {
    Open, // the File field opens the file pick list
    Save, // a third field asks whether the saved file keeps the catalog's time
};

// Edits the catalog name (and in save mode the same-time setting). Escaped leaves both as they
// were, but for what the file pick list set; Accepted builds the catalog name anew.
kit::DialogResult path_window(Frame& frame, std::string_view title, PathMode mode,
                              FileSpec& catalog, char& same_time);

// Edits the template name.
kit::DialogResult template_path_window(Frame& frame, FileSpec& template_file);

} // namespace tarv::workbench
