#pragma once
// Pick lists attached to form fields: files for the path windows, ports for the Print dialog.

#include "kit/form.hpp"
#include "workbench/workbench.hpp"

namespace tarv::workbench {

// Lists the files of the directory in the form's Path field (templates only in template mode)
// and puts the one picked into the Path and File (or Template) fields and into the catalog (or
// template) name.
void file_pick_list(Workbench& wb, kit::Form& form);

inline constexpr const char* kPorts[] = {"LPT1", "LPT2", "COM1", "COM2", "COM3"};

// Lists the five ports and puts the one picked into the port setting and the current field.
void port_pick_list(Workbench& wb, kit::Form& form);

} // namespace tarv::workbench
