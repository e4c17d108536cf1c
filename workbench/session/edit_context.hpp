#pragma once
// What the commands that load, save and change a catalog work on: the screen, the file names,
// the settings (they write the configuration file) and the loaded catalog.

#include "workbench/session/session.hpp"

namespace tarv::workbench {

struct EditContext {
    Frame& frame;
    FileNames& names;
    Settings& settings;
    LoadedCatalog& catalog;
};

} // namespace tarv::workbench
