#pragma once
// Save, plain or converting: File/Save writes the catalog as the index orders it, File/Convert
// the same with every entry's header lines in the standard layout.

#include "workbench/catalog/save_writer.hpp"
#include "workbench/session/command_result.hpp"
#include "workbench/session/edit_context.hpp"

namespace tarv::workbench {

// Asks where to save, writes the new catalog beside it and puts it in place, then builds the
// index again from it. Done when the new catalog is in place (even when the index could not be
// built again from it). `convert`: nullptr for a plain Save.
CommandResult save_catalog(const EditContext& edit, const Conversion* convert);

} // namespace tarv::workbench
