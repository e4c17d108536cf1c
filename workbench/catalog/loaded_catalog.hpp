#pragma once
// What the workbench holds of the open catalog: the template in force, the index's state and the
// catalog file's identity when the index was built.

#include <cstdint>
#include <optional>

#include "common/template_table.hpp"
#include "platform/binary_file.hpp"
#include "platform/directory_lock.hpp"
#include "platform/file_identity.hpp"
#include "platform/file_stamp.hpp"
#include "workbench/catalog/undo_history.hpp"

namespace tarv::workbench {

// The catalog the index was built from: the template it is read with, its counts and flags.
struct LoadedCatalog {
    // The template the index was built with: its entry markers tell where each indexed entry
    // ends, so the views, the editing commands, Print and Save read the catalog with it.
    TemplateTable table;
    // A template picked while a catalog is loaded: the next index built (Open, the rebuild
    // after Save) uses it, and it then takes the place of `table`.
    std::optional<TemplateTable> picked_table;
    // The template the next index is built with.
    const TemplateTable& template_in_force() const { return picked_table ? *picked_table : table; }
    bool loaded = false;       // an index with entries has been built
    bool saved = true;         // the catalog file holds every change of the index
    bool index_in_use = false; // the index file is ours to delete at the end
    long entry_count = 0;      // shown on the status line
    long entry_total = 0;      // records in the index
    std::optional<platform::FileTime> catalog_time; // the catalog's stamp when it was indexed
    // The catalog file as it was when the index was built: the index's offsets hold only as
    // long as the file is still this one.
    std::optional<platform::FileIdentity> identity;
    std::uint64_t preamble_end = 0;     // the text before the first entry, kept by Save and Convert
    long rejected = 0;                  // entries of the catalog file that are not in the index
    platform::ScratchGuard index_guard; // removes the index when a signal ends the run
    // The index's directory, taken at the first Open for the rest of the run: another workbench
    // with its index there would overwrite this one's.
    platform::DirectoryLock index_lock;
    UndoHistory undo; // the changes of the index since the last Open or Save, to take back
};

} // namespace tarv::workbench
