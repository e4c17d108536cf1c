#pragma once
// The file Print using hands to the print command: every entry page of the catalog, in index
// order, each row a text line (CR LF), with no page breaks.

#include <string>

#include "common/reporter.hpp"
#include "workbench/catalog/catalog_pages.hpp"

namespace tarv::workbench {

// Writes the pages into the file of that name. False when anything failed: the index or the
// catalog could not be opened, or the file could not be opened or written (reported).
bool write_pages_file(const CatalogPagesSource& source, const std::string& file_name,
                      Reporter& reporter);

} // namespace tarv::workbench
