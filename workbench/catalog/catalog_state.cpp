/*
 * Records what an index build found about the catalog, and checks by file identity that the
 * catalog on disk is still the file the index was built from, reporting a notice when it is not.
 * catalog_unchanged looks the file up by name, while open_indexed_catalog opens it first and then
 * compares the identity of the open descriptor, so the file checked is the file that will be read.
 */
#include "workbench/catalog/catalog_state.hpp"

#include <optional>

#include "platform/file_identity.hpp"

namespace tarv::workbench {

namespace {

// True when either identity is unknown or both match; only two known, differing identities give
// the notice and false.
bool same_as_indexed(const std::optional<platform::FileIdentity>& now, const FileSpec& catalog_name,
                     const LoadedCatalog& catalog, Reporter& reporter) {
    // A catalog that cannot be looked at now is left to the open that follows to report.
    if (!now || !catalog.identity || *now == *catalog.identity)
        return true;
    reporter.notice(catalog_changed_message(catalog_name.file_name));
    return false;
}

} // namespace

void take_build(LoadedCatalog& catalog, const IndexBuildOutcome& outcome) {
    catalog.entry_total = outcome.entries;
    catalog.catalog_time = outcome.catalog_time;
    catalog.identity = outcome.catalog_identity;
    // With no first entry found, the preamble is taken to end at offset 0.
    catalog.preamble_end = outcome.first_entry.value_or(0);
    catalog.rejected = outcome.rejected;
}

std::string catalog_changed_message(const std::string& file_name) {
    return file_name + " changed since it was opened. Open it again.";
}

bool catalog_unchanged(const FileSpec& catalog_name, const LoadedCatalog& catalog,
                       Reporter& reporter) {
    return same_as_indexed(platform::file_identity(catalog_name.full_name), catalog_name, catalog,
                           reporter);
}

bool open_indexed_catalog(platform::TextReader& reader, const std::string& full_name,
                          const std::optional<platform::FileIdentity>& identity,
                          Reporter& reporter) {
    // The short name goes into the changed-catalog notices; the open error still names the full
    // path.
    const std::string file_name = FileSpec::from_full_name(full_name).file_name;
    switch (reader.open_regular(full_name)) {
    case platform::TextReader::OpenResult::Failed:
        reporter.file_error(full_name, FileVerb::Open);
        return false;
    // A name that no longer leads to a regular file is reported as a changed catalog, not as a
    // failed open.
    case platform::TextReader::OpenResult::NotRegular:
        reporter.notice(catalog_changed_message(file_name));
        return false;
    case platform::TextReader::OpenResult::Opened:
        break;
    }
    // The identity comes from the descriptor just opened, so a file put in place of the name after
    // this open is not what gets compared.
    if (!identity || platform::file_identity(reader.fd()) == identity)
        return true;
    // On a mismatch the reader is closed before returning, so nothing can be read from it by the
    // index's offsets.
    reader.close();
    reporter.notice(catalog_changed_message(file_name));
    return false;
}

} // namespace tarv::workbench
