#pragma once
// An entry appended to the destination of Extract and Move: every line of it, each without its
// trailing blanks and ended with a line end. A line longer than the reader's pieces goes out
// whole; an entry longer than the page goes out whole too, so nothing a Move drops from the
// catalog is missing from the destination.

#include <cstdint>

#include "workbench/catalog/destination_file.hpp"
#include "workbench/catalog/entry_lines.hpp"

namespace tarv::workbench {

enum class AppendResult { Done, ReadFailed, WriteFailed };

// `hold`: the entry may wait in the destination's gathered text for the ones after it (see
// DestinationFile::entry_added).
AppendResult append_entry(EntryLines& lines, std::int64_t offset, DestinationFile& out,
                          bool hold = false);

} // namespace tarv::workbench
