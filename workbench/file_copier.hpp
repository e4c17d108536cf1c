#pragma once
// The file copier: a finished scratch file put in place of the file it replaces (the saved
// catalog over the destination, the work file over the index).

#include <string>

#include "common/reporter.hpp"

namespace tarv::workbench {

// Puts `scratch` in place of `target` in one step (renamed over it, flushed to the disk, with the
// target's permissions), so a crash leaves the old or the new file, never a mix; where a rename
// cannot do it, the scratch file is copied to beside the target and that copy renamed over it (a
// device is written directly). The scratch file is gone afterwards when this succeeded, and still
// there when it failed (reported).
bool put_in_place(const std::string& scratch, const std::string& target, Reporter& reporter);

} // namespace tarv::workbench
