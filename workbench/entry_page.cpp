#include "workbench/entry_page.hpp"

#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"
#include "common/text_search.hpp"

namespace tarv::workbench {

namespace {

// Whether the selection looks for a string in the page (rather than at the record's date).
bool searches(const Selection& selection) {
    return selection.on && selection.date_limit == 0;
}

// The search text from the page's lines: sized once for the whole page (no growth or fill per
// line), then each line goes in without its indentation, upper-cased as it is copied.
void join_search_text(const std::vector<std::string>& lines, std::string& search_text) {
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += strip_leading(std::string_view(line), ' ').size() + 1;
    search_text.resize(size);
    char* to = search_text.data();
    for (const std::string& line : lines) {
        to = copy_upper(strip_leading(std::string_view(line), ' '), to);
        *to++ = ' ';
    }
}

} // namespace

int fetch_page(const CatalogSource& source, const IndexRecord& record, const Selection& selection,
               EntryPage& page, Reporter& reporter) {
    // The page's strings are reused from entry to entry: no allocation once they are grown.
    std::size_t used = 0;
    page.search_text.clear();
    if (record.offset < 0 || !source.catalog.seek(static_cast<std::uint64_t>(record.offset))) {
        page.lines.clear();
        reporter.file_error(source.catalog_name, FileVerb::Read);
        return kPageReadError;
    }
    platform::TextLine line;
    while (used < source.page_rows) {
        const platform::ReadStatus status = source.catalog.read_line(line, kCatalogLineMax);
        if (status == platform::ReadStatus::End)
            break;
        if (status == platform::ReadStatus::Error) {
            page.lines.resize(used);
            reporter.file_error(source.catalog_name, FileVerb::Read);
            return kPageReadError;
        }
        const std::string_view text = clean_line(line.text);
        if (used > 0 && is_entry_first_line(source.table, text))
            break;
        if (used < page.lines.size())
            page.lines[used].assign(text);
        else
            page.lines.emplace_back(text);
        ++used;
    }
    page.lines.resize(used);
    if (searches(selection))
        join_search_text(page.lines, page.search_text);
    return qualifies(selection, record, page) ? kQualifies : kDoesNotQualify;
}

bool qualifies(const Selection& selection, const IndexRecord& record, const EntryPage& page) {
    if (!selection.on)
        return selection.mode != SelectionMode::NonMatching;
    if (selection.date_limit != 0) {
        const long date = decimal_value(record.date);
        return selection.newer ? date > selection.date_limit
                               : selection.older && date < selection.date_limit;
    }
    const bool found = find_text(page.search_text, selection.search) != std::string_view::npos;
    return found != (selection.mode == SelectionMode::NonMatching);
}

} // namespace tarv::workbench
