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
    FileSpec destination;          // of Extract and Move
    FileSpec help;                 // TARVEN.HLP
    std::string program_directory; // where the sorter is looked for first
};

// Where the names start from: the program's own directory (read-only data: the standard
// template and help), the directory the workbench writes its own files to (the program
// directory when it can be written, else a per-user one), and the TEMP environment value.
struct StartDirectories {
    std::string program;
    std::string writable;
    std::optional<std::string> temp;
};

// Every name as it stands before the configuration file is read (the catalog, destination
// and work file are named later).
FileNames name_files(const StartDirectories& dirs);

// The catalog name used when the configuration names none: TARVEN.CAT beside the
// configuration file.
void default_catalog_name(FileNames& names);

// The work file: the index's full name with the extension ".$$W".
void name_work_file(FileNames& names);

} // namespace tarv::workbench
