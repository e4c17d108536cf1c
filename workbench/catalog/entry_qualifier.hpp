#pragma once
// The selection test of an entry whose page nobody will look at (a run taking every qualifying
// entry without asking): the answer fetch_page gives, found by reading the same lines and
// searching each where the reader holds it, without copying the page or joining its search text.

#include <string>

#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/entry_window.hpp"

namespace tarv::workbench {

// Whether the rows of a page can be searched one by one for the selection: a search string
// without a blank (one with a blank may reach over a line break).
bool searched_by_rows(const Selection& selection);

// Whether a row the catalog's reader delivered (a piece of at most kCatalogLineMax characters,
// cleaned) holds the selection's search string, as it would hold it upper-cased.
bool row_holds(std::string_view row, const Selection& selection);

// What fetch_page(source, record, selection, page, reporter) returns, with the same reads and
// the same read errors reported. `page` is left as it was, or filled as fetch_page fills it
// where the rows cannot be searched one by one (a date selection, a search string with a blank,
// which may reach over a line break, or a line longer than a row).
PageFetch test_entry(const CatalogSource& source, const IndexRecord& record,
                     const Selection& selection, EntryPage& page, Reporter& reporter);

// test_entry for an entry window's reader threads: the answer test_entry gives on the catalog
// reader handed to it, pages of `page_rows` lines; with `leave_text`, an entry that qualifies
// leaves the text append_entry would add for it. An entry whose lines could not be read is left
// Untested, for the caller to test, and report, itself. It keeps a copy of the selection; the
// catalog's name and the table must outlive the window.
EntryWindow::EntryTest entry_test(const std::string& catalog_name, const TemplateTable& table,
                                  std::size_t page_rows, const Selection& selection,
                                  bool leave_text = false);

} // namespace tarv::workbench
