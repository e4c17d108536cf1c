#pragma once
// The menu's commands, one function each. A command opens its own windows, reports its own
// failures and tells the menu how it ended and what it changed (CommandResult), which the menu
// applies; it takes the parts of the session it works on.

#include "workbench/session/command_result.hpp"
#include "workbench/session/edit_context.hpp"
#include "workbench/session/session.hpp"
#include "workbench/session/view_context.hpp"

namespace tarv::workbench {

// File menu. Open builds the index of the catalog chosen; the menu puts up the save prompt first.
CommandResult file_open(const EditContext& edit);
CommandResult file_save(const EditContext& edit);
CommandResult file_convert(const EditContext& edit);
CommandResult file_template(const EditContext& edit);
// Print (the catalog to the printer port, page by page) and Print using (the catalog in the
// work file, handed to the user's print command).
CommandResult file_print(const EditContext& edit, CriticalError& critical);
CommandResult file_print_using(const EditContext& edit);
void about(kit::Screen& screen);
void dos_shell(kit::Screen& screen);

// The save prompt, put up before Open and Exit while the index holds changes the catalog file
// does not. Done when the catalog has been saved (Y: the Save's result) or its changes given up
// (N: saved from now on); Cancelled gives up the action that asked (Esc, or Y whose Save did not
// complete, with what that Save changed).
CommandResult save_prompt(const EditContext& edit);

// The Sort dialog (the index sorted by up to four keys) and Delete duplicates.
CommandResult sort_catalog(const EditContext& edit, SortKeyFields& keys);
CommandResult delete_duplicates(const EditContext& edit);

// Undo (Alt-Backspace): the last change of the index (Delete, Move, Sort, Delete duplicates)
// taken back; the index, its count and the saved flag as they were before it, and a Move's
// entries out of its destination again while that file is as the Move left it. Steps go back as
// far as the last Open or Save. With nothing to undo, a notice says so.
CommandResult undo_change(const EditContext& edit);

// View menu.
CommandResult view_browse(const ViewContext& view);
CommandResult view_search(const ViewContext& view, PromptDefaults& prompts);
CommandResult view_newer(const ViewContext& view, PromptDefaults& prompts);
CommandResult view_older(const ViewContext& view, PromptDefaults& prompts);

} // namespace tarv::workbench
