#pragma once
// The entries a Move appended to its destination, and taking them out again: the destination is
// cut back to the bytes it had before the Move, its closing Ctrl-Z bytes and its time included,
// as long as no program changed it since the Move.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_identity.hpp"
#include "platform/file_stamp.hpp"

namespace tarv::workbench {

// Where a Move put its entries: what the destination was before, and what the Move left.
struct MovedEntries {
    std::string destination;                       // its full name
    bool regular = true;                           // a file that can be cut back (not a device)
    bool created = false;                          // the Move made the file
    std::uint64_t text_end = 0;                    // where the moved entries begin
    std::uint64_t ctrl_z = 0;                      // Ctrl-Z bytes that ended the file before them
    std::optional<platform::FileTime> time_before; // its modification time before the Move
    std::optional<platform::FileIdentity> after;   // the file as the Move left it
};

enum class TakeBack {
    Done,     // the destination is as it was before the Move (gone when the Move made it)
    Changed,  // it changed since the Move: it keeps the moved entries
    Gone,     // it was removed (or can no longer be looked at) since the Move
    NotAFile, // a device or a pipe, which keeps what was written to it
    Failed,   // cutting it back failed; it may still hold the moved entries
};

TakeBack take_back_moved(const MovedEntries& moved);

} // namespace tarv::workbench
