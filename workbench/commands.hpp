#pragma once
// The menu's commands, one function each. A command opens its own windows, reports its own
// failures and tells the menu how it ended; it takes the parts of the session it works on.

#include "kit/dialog_result.hpp"
#include "workbench/session.hpp"
#include "workbench/view_context.hpp"

namespace tarv::workbench {

enum class CommandResult {
    Done,       // the command did its work
    Cancelled,  // left with Esc; nothing changed
    Failed,     // a failure, already reported to the user
};

// File menu.
CommandResult file_open(Frame& frame, FileNames& names, const Settings& settings,
                        LoadedCatalog& catalog);
CommandResult file_template(Frame& frame, FileNames& names, const Settings& settings,
                            LoadedCatalog& catalog);
void about(kit::Screen& screen);
void dos_shell(kit::Screen& screen);

// The save prompt, put up while the index holds changes the catalog file does not: Escaped
// gives up the action that asked; Accepted when the catalog has been saved or its changes given
// up.
kit::DialogResult save_prompt(LoadedCatalog& catalog);
// Exit: false when the save prompt was left with Esc (the program goes on).
bool exit_requested(LoadedCatalog& catalog);

// View menu.
CommandResult view_browse(const ViewContext& view);
CommandResult view_search(const ViewContext& view, PromptDefaults& prompts);
CommandResult view_newer(const ViewContext& view, PromptDefaults& prompts);
CommandResult view_older(const ViewContext& view, PromptDefaults& prompts);

} // namespace tarv::workbench
