/*
 * Reads a catalog entry by entry in index order. open opens the index and the catalog, and refuses
 * a catalog whose identity differs from the one recorded. Each next then reads one index record
 * and fetches its page into page_.
 */
#include "workbench/catalog_pages.hpp"

#include "platform/file_identity.hpp"
#include "workbench/catalog_state.hpp"
#include "workbench/index_reader.hpp"
#include "workbench/selection.hpp"

namespace tarv::workbench {

bool CatalogPages::open() {
    if (index_.open(source_.index_name, IndexRecord::Mode::Read, reporter_) != 0)
        return false;
    if (!catalog_.open(source_.catalog_name)) {
        reporter_.file_error(source_.catalog_name, FileVerb::Open);
        return false;
    }
    // An unset recorded identity skips the check. A mismatch is reported as a changed catalog.
    if (source_.identity && platform::file_identity(catalog_.fd()) != source_.identity) {
        reporter_.notice(
            catalog_changed_message(FileSpec::from_full_name(source_.catalog_name).file_name));
        return false;
    }
    return true;
}

bool CatalogPages::next() {
    // next is false when no record was read, and nothing is fetched then.
    if (read_next_record(index_, source_.index_name, reporter_) != kRecordRead)
        return false;
    // Whether the entry qualifies plays no part: with no selection in force, every entry does.
    static const Selection kNone;
    const CatalogSource catalog{catalog_, source_.catalog_name, source_.table, source_.page_rows};
    fetch_page(catalog, index_, kNone, page_, reporter_);
    return true;
}

} // namespace tarv::workbench
