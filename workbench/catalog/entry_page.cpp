#include "workbench/catalog/entry_page.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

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

// Whether the index record alone decides: a date selection looks at the record's date only.
bool decided_by_record(const Selection& selection) {
    return selection.on && selection.date_limit != 0;
}

// The line without its indentation (leading blanks), looked at eight bytes at a time: catalog
// lines are often indented by many blanks.
std::string_view unindented(std::string_view line) {
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kBlanks = 0x2020202020202020;
        for (; at + 8 <= line.size(); at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, line.data() + at, 8);
            if (word != kBlanks)
                return line.substr(at +
                                   static_cast<std::size_t>(std::countr_zero(word ^ kBlanks) / 8));
        }
    }
    return strip_leading(line.substr(at), ' ');
}

// The search text from the page's rows: each line of the catalog without its indentation and
// its trailing blanks, followed by one blank, upper-cased. Sized once for the whole page (no
// growth per row) and cut to what was copied, each row upper-cased as it is copied.
//
// The rows of a line longer than a row are joined as they stand (no blank between them, the
// blanks a row lost to cleaning put back), so a word that the cut into rows splits is found
// whole; only a real line break reads as a blank.
void join_lines(const std::vector<std::string>& lines, std::string& search_text) {
    std::size_t most = 0;
    for (const std::string& line : lines)
        most += line.size() + 1;
    search_text.resize(most);
    char* const start = search_text.data();
    char* to = start;
    for (const std::string& line : lines) {
        to = copy_upper(unindented(line), to);
        *to++ = ' ';
    }
    search_text.resize(static_cast<std::size_t>(to - start));
}

void join_pieces(const EntryPage& page, std::string& search_text) {
    const std::size_t rows = page.lines.size();
    const auto goes_on = [&](std::size_t row) {
        return row + 1 < rows && page.continued[row + 1] != 0;
    };
    // A row followed by a later piece of its line was a whole piece before it was cleaned.
    const auto lost_blanks = [&](std::size_t row) {
        return kCatalogLineMax - std::min(kCatalogLineMax, page.lines[row].size());
    };
    std::size_t size = 0;
    for (std::size_t row = 0; row < rows; ++row)
        size += page.lines[row].size() + (goes_on(row) ? lost_blanks(row) : 1);
    search_text.resize(size);
    char* const start = search_text.data();
    char* to = start;
    char* line = start; // where the current catalog line begins in the text
    for (std::size_t row = 0; row < rows; ++row) {
        if (page.continued[row] == 0)
            line = to;
        std::string_view text = page.lines[row];
        if (to == line)
            text = unindented(text); // the line's indentation
        to = copy_upper(text, to);
        if (goes_on(row)) {
            if (to != line)
                to = std::fill_n(to, lost_blanks(row), ' ');
        } else {
            while (to != line && to[-1] == ' ')
                --to;
            *to++ = ' ';
        }
    }
    search_text.resize(static_cast<std::size_t>(to - start));
}

void join_search_text(const EntryPage& page, std::string& search_text) {
    // Nearly every page holds no line longer than a row.
    if (std::find(page.continued.begin(), page.continued.end(), 1) == page.continued.end())
        join_lines(page.lines, search_text);
    else
        join_pieces(page, search_text);
}

} // namespace

PageFetch fetch_page(const CatalogSource& source, const IndexRecord& record,
                     const Selection& selection, EntryPage& page, Reporter& reporter) {
    // The page's strings are reused from entry to entry: no allocation once they are grown.
    std::size_t used = 0;
    page.search_text.clear();
    // An entry the record rules out is not read at all: its page would only be thrown away.
    if (decided_by_record(selection) && !qualifies(selection, record, page))
        return PageFetch::DoesNotQualify;
    if (record.offset < 0 || !source.catalog.seek(static_cast<std::uint64_t>(record.offset))) {
        page.lines.clear();
        page.continued.clear();
        reporter.file_error(source.catalog_name, FileVerb::Read);
        return PageFetch::ReadError;
    }
    platform::TextLine line;
    while (used < source.page_rows) {
        const platform::ReadStatus status = source.catalog.read_line(line, kCatalogLineMax);
        if (status == platform::ReadStatus::End)
            break;
        if (status == platform::ReadStatus::Error) {
            page.lines.resize(used);
            page.continued.resize(used);
            reporter.file_error(source.catalog_name, FileVerb::Read);
            return PageFetch::ReadError;
        }
        const std::string_view text = clean_line(line.text);
        // A later piece of a long line never begins the next entry.
        if (used > 0 && !line.continues && is_entry_first_line(source.table, text))
            break;
        if (used < page.lines.size())
            page.lines[used].assign(text);
        else
            page.lines.emplace_back(text);
        if (used < page.continued.size())
            page.continued[used] = line.continues;
        else
            page.continued.push_back(line.continues);
        ++used;
    }
    page.lines.resize(used);
    page.continued.resize(used);
    if (searches(selection))
        join_search_text(page, page.search_text);
    return qualifies(selection, record, page) ? PageFetch::Qualifies : PageFetch::DoesNotQualify;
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
