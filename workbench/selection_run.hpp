#pragma once
// One run of the selection engine: every index record in turn, its entry fetched and tested,
// the qualifying ones shown and asked about (or taken without asking after A); deleted and moved
// entries leave the index, extracted and moved ones are appended to the destination.

#include "workbench/destination_file.hpp"
#include "workbench/edit_commands.hpp"

namespace tarv::workbench {

struct SelectionRunSetup {
    const EditContext& edit;
    CriticalError& critical;
    EditOperation operation;
    Selection selection;
    DestinationFile* destination; // open, for Extract and Move
};

CommandResult run_selection(const SelectionRunSetup& setup);

} // namespace tarv::workbench
