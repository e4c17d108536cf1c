#pragma once
// Building the index: one pass over the catalog, one index record per entry that fits the
// template, every other entry copied to the reject file.

#include <cstdint>
#include <functional>
#include <optional>

#include "common/chunked_scan.hpp"
#include "common/index_file.hpp"
#include "common/reporter.hpp"
#include "common/template_table.hpp"
#include "platform/file_identity.hpp"
#include "platform/file_stamp.hpp"
#include "workbench/catalog/file_names.hpp"

namespace tarv::workbench {

// How a build ended; every failure has been reported.
enum class BuildResult {
    Done,
    FileFailed,  // the index or the catalog could not be opened, or the catalog not read
    WriteFailed, // the index or the reject file could not be written
};

struct IndexBuild {
    const FileNames& names;
    const TemplateTable& table;
    IndexFile& index;
    Reporter& reporter;
    // Shows the entry count on the status line (at the start, every 50 entries, at the end).
    std::function<void(long)> show_entry_count = [](long) {};
    // How the catalog is split over threads (the index is the same whatever the plan).
    ChunkPlan plan{};
};

struct IndexBuildOutcome {
    BuildResult result = BuildResult::Done;
    long entries = 0;  // index records written
    long rejected = 0; // entries copied to the reject file
    std::optional<platform::FileTime> catalog_time;
    // The catalog as the scan found it: what later commands compare it with before they read
    // it by the offsets of the index.
    std::optional<platform::FileIdentity> catalog_identity;
    // The offset of the first entry's first line, indexed or rejected (nothing without
    // entries): the text before it belongs to no entry.
    std::optional<std::uint64_t> first_entry;
    // The offset of the Ctrl-Z that ended the catalog's text with more than blank lines behind
    // it, which the scan did not read (the caller says so); nothing otherwise.
    std::optional<std::uint64_t> unread_after_mark;
};

// Writes the index file from the catalog. Failures are reported (a catalog that is not a regular
// file is refused before it is read); on success a non-zero reject count is reported as a
// warning.
IndexBuildOutcome build_index(const IndexBuild& build);

} // namespace tarv::workbench
