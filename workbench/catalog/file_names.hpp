#pragma once
// The names of every file the workbench uses.

#include <optional>
#include <string>

#include "common/file_spec.hpp"

namespace tarv::workbench {

inline constexpr const char* kIndexFileName = "TARVIX.$";
inline constexpr const char* kTemplateFileName = "TARVSTD.TPL";
inline constexpr const char* kRejectFileName = "TARVEN.REJ";
inline constexpr const char* kConfigFileName = "TARVEN.CFG";
inline constexpr const char* kHelpFileName = "TARVEN.HLP";
// TARVEN_LPT1=/path/file and the like send a printer port's output elsewhere.
inline constexpr const char* kPortOverridePrefix = "TARVEN_";

struct FileNames {
    FileSpec index;                // TARVIX.$ in the index directory
    FileSpec template_file;        // the template in force
    FileSpec reject;               // TARVEN.REJ
    FileSpec config;               // TARVEN.CFG
    FileSpec conversion_template;  // TARVSTD.TPL beside the program
    FileSpec catalog;              // the current catalog
    FileSpec work;                 // the index's name with ".$$W"
    FileSpec undo;                 // the index's name with ".$$U": the undo steps
    FileSpec destination;          // of Extract and Move
    FileSpec help;                 // TARVEN.HLP
    std::string program_directory; // where the sorter is looked for first
};

// Where the names start from: the program's own directory (read-only data: the standard
// template and help), the directory the workbench writes its own files to (the program
// directory when it can be written, else a per-user one), the TEMP environment value, and the
// directory the workbench was started in (where the path windows start while the configuration
// names no catalog; the writable directory when empty).
struct StartDirectories {
    std::string program;
    std::string writable;
    std::optional<std::string> temp;
    std::string current = {};
};

// Every name as it stands before the configuration file is read (the destination and work file
// are named later). The catalog is TARVEN.CAT in the directory the workbench was started in
// until the configuration names one.
FileNames name_files(const StartDirectories& dirs);

// The work file and the undo file: the index's full name with the extensions ".$$W" and ".$$U".
void name_work_file(FileNames& names);

} // namespace tarv::workbench
