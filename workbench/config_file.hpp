#pragma once
// TARVEN.CFG: one "KEY=value" line per setting, read at start and rewritten whole whenever a
// setting changes.

#include "common/reporter.hpp"
#include "workbench/file_names.hpp"
#include "workbench/settings.hpp"

namespace tarv::workbench {

// Reads the configuration file into the names and settings. A missing file leaves the
// defaults (the catalog TARVEN.CAT beside the configuration). 0, or 1 after a read error
// (reported with the file-error message).
int read_config(FileNames& names, Settings& settings, Reporter& reporter);

// Writes all eight lines. Failures are reported ("Unable to write %s. Config not saved." when
// the file cannot be opened, the file-error message when a line cannot be written); the
// settings stay in force either way. 0 when the file was written.
int write_config(const FileNames& names, const Settings& settings, Reporter& reporter);

} // namespace tarv::workbench
