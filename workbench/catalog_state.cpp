/*
 * Records what an index build learnt about a catalog. It also checks, either by name or by an open
 * descriptor, that the catalog's file identity still matches the one recorded at that build,
 * putting up a notice when it does not.
 */
#include "workbench/catalog_state.hpp"

#include <optional>

#include "platform/file_identity.hpp"

namespace tarv::workbench {

namespace {

bool same_as_indexed(const std::optional<platform::FileIdentity>& now, const FileSpec& catalog_name,
                     const LoadedCatalog& catalog, Reporter& reporter) {
    // A catalog that cannot be looked at now is left to the open that follows to report.
    if (!now || !catalog.identity || *now == *catalog.identity)
        return true;
    // Only a recorded identity that differs from the one seen now counts as a change.
    reporter.notice(catalog_changed_message(catalog_name.file_name));
    return false;
}

} // namespace

void take_build(LoadedCatalog& catalog, const IndexBuildOutcome& outcome) {
    catalog.entry_total = outcome.entries;
    catalog.catalog_time = outcome.catalog_time;
    catalog.identity = outcome.catalog_identity;
    // A build that found no first entry puts the preamble end at 0.
    catalog.preamble_end = outcome.first_entry.value_or(0);
    catalog.rejected = outcome.rejected;
}

std::string catalog_changed_message(const std::string& file_name) {
    return file_name + " changed since it was opened. Open it again.";
}

bool catalog_unchanged(const FileSpec& catalog_name, const LoadedCatalog& catalog,
                       Reporter& reporter) {
    // Looking the file up by name sees whatever is at that path now. The descriptor overload
    // checks the file already opened instead.
    return same_as_indexed(platform::file_identity(catalog_name.full_name), catalog_name, catalog,
                           reporter);
}

bool catalog_unchanged(int fd, const FileSpec& catalog_name, const LoadedCatalog& catalog,
                       Reporter& reporter) {
    return same_as_indexed(platform::file_identity(fd), catalog_name, catalog, reporter);
}

} // namespace tarv::workbench
