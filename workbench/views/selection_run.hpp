#pragma once
// One run of the selection engine: every index record in turn, its entry fetched and tested,
// the qualifying ones shown and asked about (or taken without asking after A); deleted and moved
// entries leave the index, extracted and moved ones are appended to the destination.

#include "workbench/catalog/destination_file.hpp"
#include "workbench/catalog/selection.hpp"
#include "workbench/session/command_result.hpp"
#include "workbench/session/edit_context.hpp"

namespace tarv::workbench {

enum class EditOperation { Delete, Extract, Move };
enum class Criterion { None, Search, Newer, Older };

struct EditCommand {
    EditOperation operation;
    SelectionMode mode; // Select: every entry is offered; else by the criterion
    Criterion criterion;
};

struct SelectionRunSetup {
    const EditContext& edit;
    CriticalError& critical;
    EditOperation operation;
    Selection selection;
    DestinationFile* destination; // open, for Extract and Move
};

CommandResult run_selection(const SelectionRunSetup& setup);

} // namespace tarv::workbench
