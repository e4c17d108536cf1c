#pragma once
// The loaded catalog's state after an index build, and the check that the catalog file is still
// the one the index describes.

#include <optional>
#include <string>

#include "common/reporter.hpp"
#include "platform/file_identity.hpp"
#include "platform/text_stream.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/loaded_catalog.hpp"

namespace tarv::workbench {

// Takes what a build that ended without error found: the entry total, the catalog's stamp and
// identity, where its first entry starts and how many entries were rejected.
void take_build(LoadedCatalog& catalog, const IndexBuildOutcome& outcome);

// The message for a catalog that another program changed after the index was built.
std::string catalog_changed_message(const std::string& file_name);

// Whether the catalog file of that name is still the file the index was built from. When it is
// not, the message is shown (as a notice) and nothing may be read by the index's offsets.
bool catalog_unchanged(const FileSpec& catalog_name, const LoadedCatalog& catalog,
                       Reporter& reporter);

// Opens the catalog the index describes, to be read by the index's offsets. False (reported)
// when it cannot be opened, or when it is no longer the file the index was built from (another
// program changed, cut or replaced it; a FIFO or a device put in its place is not even opened).
// No identity: any regular file of that name.
bool open_indexed_catalog(platform::TextReader& reader, const std::string& full_name,
                          const std::optional<platform::FileIdentity>& identity,
                          Reporter& reporter);

} // namespace tarv::workbench
