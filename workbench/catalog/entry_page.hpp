#pragma once
// The entry page: the lines of the entry an index record points at, as far as the screen shows
// them, and whether the entry qualifies under the selection in force.

#include <string>
#include <vector>

#include "common/index_record.hpp"
#include "common/reporter.hpp"
#include "common/template_table.hpp"
#include "platform/text_stream.hpp"
#include "workbench/catalog/selection.hpp"

namespace tarv::workbench {

enum class PageFetch {
    Qualifies,
    DoesNotQualify,
    ReadError, // reported with the catalog's name
};

struct EntryPage {
    // The entry's first lines, cleaned (no line ends, no trailing blanks); at most the page
    // size. The next entry's first line is never among them.
    std::vector<std::string> lines;
    // Per row: a later piece of the catalog line of the row before it (a line longer than a
    // row), not a line of its own.
    std::vector<char> continued;
    // With a search in force: the catalog lines of the page without their indentation, each
    // followed by one blank, upper-cased (a-z only); the rows of one line longer than a row
    // joined as they stand. Empty otherwise.
    std::string search_text;
};

struct CatalogSource {
    platform::TextReader& catalog;
    const std::string& catalog_name;
    const TemplateTable& table;
    std::size_t page_rows; // the screen's rows less 3
};

// Reads the entry at the record's offset into the page and tests it. A read error is reported
// with the catalog's name. Under a date selection the record is tested first, and the page is
// read (and a read error can arise) only for an entry that qualifies; the page is then left as
// it was for one that does not.
PageFetch fetch_page(const CatalogSource& source, const IndexRecord& record,
                     const Selection& selection, EntryPage& page, Reporter& reporter);

// The selection test on a fetched page.
bool qualifies(const Selection& selection, const IndexRecord& record, const EntryPage& page);

} // namespace tarv::workbench
