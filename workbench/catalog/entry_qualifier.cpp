#include "workbench/catalog/entry_qualifier.hpp"

#include "workbench/catalog/entry_appender.hpp"
#include "workbench/catalog/entry_lines.hpp"
#include "workbench/catalog/entry_rows.hpp"
#include "workbench/catalog/read_failure_noted.hpp"

#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"
#include "common/text_search.hpp"

namespace tarv::workbench {

// A search string without a blank is found in the page's search text exactly where it is found
// in one of its catalog lines: the text only joins the lines with blanks, and takes blanks off
// their ends. With every line in one row, each row can be searched on its own.
bool searched_by_rows(const Selection& selection) {
    return selection.on && selection.date_limit == 0 && !selection.search.empty() &&
           selection.search.find(' ') == std::string::npos;
}

bool row_holds(std::string_view row, const Selection& selection) {
    // The reader holds kLineReadAhead bytes from the start of each line it delivers.
    const std::size_t at = row.size() + kSearchSlack <= platform::kLineReadAhead
                               ? find_upper_in_held(row, selection.search)
                               : find_upper(row, selection.search);
    return at != std::string_view::npos;
}

PageFetch test_entry(const CatalogSource& source, const IndexRecord& record,
                     const Selection& selection, EntryPage& page, Reporter& reporter) {
    if (!searched_by_rows(selection))
        return fetch_page(source, record, selection, page, reporter);
    // The rows are read as fetch_page reads them, up to the page's end, whether or not the
    // string was found already: a read error among them is one the page would meet.
    bool found = false;
    bool in_pieces = false;
    const EntryRows read =
        read_entry_rows(source, record, reporter, [&](std::string_view row, bool continues) {
            // A line longer than a row: the string may stand across its pieces.
            in_pieces = continues;
            found = found || (!continues && row_holds(row, selection));
            return !continues;
        });
    if (in_pieces)
        return fetch_page(source, record, selection, page, reporter);
    if (read == EntryRows::ReadError)
        return PageFetch::ReadError;
    return found != (selection.mode == SelectionMode::NonMatching) ? PageFetch::Qualifies
                                                                   : PageFetch::DoesNotQualify;
}

EntryWindow::EntryTest entry_test(const std::string& catalog_name, const TemplateTable& table,
                                  std::size_t page_rows, const Selection& selection,
                                  bool leave_text) {
    // The selection is copied: the caller may change its own while the test runs.
    return [&catalog_name, &table, page_rows, selection, leave_text](
               platform::TextReader& catalog, const IndexRecord& record, std::string& text) {
        const CatalogSource source{catalog, catalog_name, table, page_rows};
        EntryPage page;
        ReadFailureNoted reporter;
        const PageFetch fetched = test_entry(source, record, selection, page, reporter);
        if (reporter.failed || fetched == PageFetch::ReadError)
            return EntryVerdict::Untested;
        if (fetched == PageFetch::DoesNotQualify)
            return EntryVerdict::DoesNotQualify;
        if (leave_text) {
            EntryLines lines(catalog, table);
            if (!entry_text(lines, record.offset, text))
                return EntryVerdict::Untested;
        }
        return EntryVerdict::Qualifies;
    };
}

} // namespace tarv::workbench
