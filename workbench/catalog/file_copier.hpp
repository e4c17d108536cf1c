#pragma once
// The file copier: a finished scratch file put in place of the file it replaces (the saved
// catalog over the destination, the work file over the index).

#include <string>

#include "common/reporter.hpp"
#include "platform/binary_copy.hpp"

namespace tarv::workbench {

// Puts `scratch` in place of `target` in one step (renamed over it, flushed to the disk, with the
// target's permissions), so a crash leaves the old or the new file, never a mix; where a rename
// cannot do it, the scratch file is copied to beside the target and that copy renamed over it (a
// device is written directly). The scratch file is gone afterwards when this succeeded, and still
// there when it failed (reported).
bool put_in_place(const std::string& scratch, const std::string& target, Reporter& reporter);

// Whether a copy from `from` to `to` succeeded; its failure is reported with the file-error
// message for the file it failed on.
bool copy_succeeded(platform::CopyResult result, const std::string& from, const std::string& to,
                    Reporter& reporter);

} // namespace tarv::workbench
