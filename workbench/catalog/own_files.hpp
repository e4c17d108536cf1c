#pragma once
// The files the workbench keeps for itself while a catalog is loaded. Entries appended to one of
// them would be lost or would spoil it (the catalog is rewritten from the index at Save, the
// index is read as records), so none of them may be the destination of Extract or Move.

#include <optional>
#include <string>

#include "workbench/catalog/file_names.hpp"

namespace tarv::workbench {

enum class OwnFile { Catalog, Index, Work, Undo, Reject, Config };

// The workbench's own file that `name` names, by any spelling, through a link or as a hard link
// (the same file when it exists, the same place when it does not); nothing for any other file.
std::optional<OwnFile> own_file_named(const FileNames& names, const std::string& name);

// Why a destination is refused, for the error pop-up: "LIB.CAT is the open catalog. Choose
// another destination.", naming `file_name` as typed.
std::string refusal_message(OwnFile file, const std::string& file_name);

} // namespace tarv::workbench
