#include "workbench/entry_page.hpp"

#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"

namespace tarv::workbench {

namespace {

void append_search_line(std::string& search_text, std::string_view line) {
    search_text.append(strip_leading(line, ' '));
    search_text.push_back(' ');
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
        if (selection.on)
            append_search_line(page.search_text, text);
    }
    page.lines.resize(used);
    if (selection.on)
        to_upper(page.search_text);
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
    const bool found = page.search_text.find(selection.search) != std::string::npos;
    return found != (selection.mode == SelectionMode::NonMatching);
}

} // namespace tarv::workbench
