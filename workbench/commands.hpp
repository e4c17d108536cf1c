#pragma once
// The menu's operations, one function each; they open their own windows and report their own
// failures.

#include "workbench/workbench.hpp"

namespace tarv::workbench {

void file_open(Workbench& wb);
void file_template(Workbench& wb);
void about(Workbench& wb);
void dos_shell(Workbench& wb);
// Exit: false when the save prompt was left with Esc (the program goes on).
bool exit_requested(Workbench& wb);

void view_browse(Workbench& wb);
void view_search(Workbench& wb);
void view_newer(Workbench& wb);
void view_older(Workbench& wb);

// The save prompt: 27 after Esc, else 0 (the catalog has been saved or its changes given up).
int save_prompt(Workbench& wb);

} // namespace tarv::workbench
