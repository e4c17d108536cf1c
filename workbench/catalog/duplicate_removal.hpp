#pragma once
// Dropping duplicate entries from a sorted index: a record whose name, extension and uploader
// (columns 1-21) and size (columns 27-35) equal those of the record before it is left out of the
// new index written to the work file.

#include <functional>
#include <string>

#include "common/reporter.hpp"

namespace tarv::workbench {

enum class DropResult { Done, Failed };

struct DropOutcome {
    DropResult result = DropResult::Done;
    long deleted = 0;
    long kept = 0;
};

// Reads the index and writes the records that are no duplicates to the work file. Failures are
// reported (the work file is then incomplete); `on_drop` runs for every record dropped.
DropOutcome write_without_duplicates(const std::string& index_name, const std::string& work_name,
                                     Reporter& reporter, const std::function<void()>& on_drop);

} // namespace tarv::workbench
