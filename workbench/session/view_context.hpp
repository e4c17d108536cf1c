#pragma once
// What the browse view reads: the screen, the index and catalog names, the loaded catalog's
// template and counts, and the printer setting with its device-error handler for P.

#include "workbench/session/session.hpp"

namespace tarv::workbench {

struct ViewContext {
    Frame& frame;
    const FileNames& names;
    const LoadedCatalog& catalog;
    const Settings& settings;
    CriticalError& critical;
};

} // namespace tarv::workbench
