#pragma once
// Pick lists attached to form fields: files for the path windows, ports for the Print dialog.

#include <string>

#include "kit/form.hpp"
#include "workbench/session/session.hpp"

namespace tarv::workbench {

enum class PickKind {
    Catalogs,  // every file of the directory
    Templates, // *.TPL only
};

// Lists the files of the directory in the form's Path field and puts the one picked into the
// Path and File (or Template) fields and into `target`.
void file_pick_list(Frame& frame, kit::Form& form, PickKind kind, FileSpec& target);

inline constexpr const char* kPorts[] = {"LPT1", "LPT2", "COM1", "COM2", "COM3"};

// Lists the five ports and puts the one picked into `port` and the current field.
void port_pick_list(kit::Screen& screen, kit::Form& form, std::string& port);

} // namespace tarv::workbench
