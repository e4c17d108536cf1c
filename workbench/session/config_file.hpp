#pragma once
// TARVEN.CFG: one "KEY=value" line per setting, read at start and rewritten whole whenever a
// setting changes.

#include "common/reporter.hpp"
#include "workbench/catalog/file_names.hpp"
#include "workbench/session/settings.hpp"

namespace tarv::workbench {

// How reading the configuration ended.
enum class ConfigRead {
    Read,    // every line was read
    Missing, // there is no file: the defaults stand
    Failed,  // a read error, reported with the file-error message
};

// How writing the configuration ended; the settings stay in force whatever it says.
enum class ConfigWrite {
    Written,
    NotOpened,  // reported as "Unable to write %s. Config not saved."
    WriteError, // a line or the replacement failed: reported with the file-error message
};

// Reads the configuration file into the names and settings. A missing file leaves the
// defaults (the catalog TARVEN.CAT beside the configuration).
ConfigRead read_config(FileNames& names, Settings& settings, Reporter& reporter);

// Writes all eight lines. Failures are reported ("Unable to write %s. Config not saved." when
// the file cannot be opened, the file-error message when a line cannot be written); the
// settings stay in force either way.
ConfigWrite write_config(const FileNames& names, const Settings& settings, Reporter& reporter);

} // namespace tarv::workbench
