#include "workbench/catalog/entry_appender.hpp"

#include <string>

#include "common/entry_recognition.hpp"
#include "common/text.hpp"
#include "workbench/catalog/entry_qualifier.hpp"

namespace tarv::workbench {

namespace {

// An entry's lines put together from their pieces at the end of a text, in place: each line
// cleaned (no trailing blanks) and ended with CR LF.
class EntryText {
public:
    explicit EntryText(std::string& text) : text_(text), line_start_(text.size()) {}

    void add(const platform::TextLine& piece) {
        if (!open_line_ && piece.has_end) {
            // A line in one piece (nearly every line): cleaned as it is copied.
            text_.append(clean_line(piece.text));
            text_.append("\r\n");
            line_start_ = text_.size();
            return;
        }
        text_.append(piece.text);
        open_line_ = !piece.has_end;
        if (!open_line_)
            end_line();
    }
    // The last line, when no line end closed it.
    void finish() {
        if (open_line_)
            end_line();
    }

private:
    void end_line() {
        text_.resize(line_start_ + clean_line(std::string_view(text_).substr(line_start_)).size());
        text_.append("\r\n");
        line_start_ = text_.size();
    }

    std::string& text_;
    std::size_t line_start_;
    bool open_line_ = false; // a piece of a longer line is held
};

// Adds the entry's lines to the text.
bool add_entry_text(EntryLines& lines, std::string& text) {
    EntryText entry(text);
    platform::TextLine piece;
    for (;;) {
        const EntryLine status = lines.next(piece);
        if (status == EntryLine::ReadError)
            return false;
        if (status == EntryLine::End)
            break;
        entry.add(piece);
    }
    entry.finish();
    return true;
}

TestedEntry test_then_append(const CatalogSource& source, EntryLines& lines,
                             const IndexRecord& record, const Selection& selection, EntryPage& page,
                             DestinationFile& out, Reporter& reporter) {
    const PageFetch fetch = test_entry(source, record, selection, page, reporter);
    if (fetch != PageFetch::Qualifies)
        return {fetch};
    return {fetch, append_entry(lines, record.offset, out, true)};
}

} // namespace

// The whole entry is put together first and handed over whole, so the destination never holds
// the first part of an entry.
bool entry_text(EntryLines& lines, std::int64_t offset, std::string& text) {
    if (!lines.start(offset))
        return false;
    const std::size_t start = text.size();
    // An entry has at least its header line: none at its offset means the catalog was cut
    // short by another program since the index was built, and the entry cannot be taken.
    if (!add_entry_text(lines, text) || lines.count() == 0) {
        text.resize(start);
        return false;
    }
    return true;
}

AppendResult append_entry(EntryLines& lines, std::int64_t offset, DestinationFile& out, bool hold) {
    if (!entry_text(lines, offset, out.gathered()))
        return AppendResult::ReadFailed;
    return out.entry_added(hold) ? AppendResult::Done : AppendResult::WriteFailed;
}

AppendResult append_text(std::string_view text, DestinationFile& out, bool hold) {
    out.gathered().append(text);
    return out.entry_added(hold) ? AppendResult::Done : AppendResult::WriteFailed;
}

// The entry's lines (as append_entry reads them) are the page's rows (as fetch_page reads them)
// up to where the page ends: after its last row, or before a row other than the first that
// begins an entry, or at the end of the text. The entry goes on behind the page only when it
// qualifies, so the lines read are those the test reads, then those the append reads.
TestedEntry test_and_append(const CatalogSource& source, EntryLines& lines,
                            const IndexRecord& record, const Selection& selection, EntryPage& page,
                            DestinationFile& out, Reporter& reporter) {
    if (!searched_by_rows(selection))
        return test_then_append(source, lines, record, selection, page, out, reporter);
    if (!lines.start(record.offset)) {
        reporter.file_error(source.catalog_name, FileVerb::Read);
        return {PageFetch::ReadError};
    }
    std::string& text = out.gathered();
    const std::size_t start = text.size();
    EntryText entry(text);
    const bool non_matching = selection.mode == SelectionMode::NonMatching;
    bool found = false;
    bool in_page = source.page_rows > 0;
    platform::TextLine piece;
    for (;;) {
        if (!in_page && found == non_matching) {
            text.resize(start);
            return {PageFetch::DoesNotQualify};
        }
        const EntryLine status = lines.next(piece);
        if (status == EntryLine::ReadError) {
            text.resize(start);
            if (!in_page)
                return {PageFetch::Qualifies, AppendResult::ReadFailed};
            reporter.file_error(source.catalog_name, FileVerb::Read);
            return {PageFetch::ReadError};
        }
        if (status == EntryLine::End)
            break;
        if (in_page) {
            // A line longer than a row: the string may stand across its pieces.
            if (piece.continues) {
                text.resize(start);
                return test_then_append(source, lines, record, selection, page, out, reporter);
            }
            const std::string_view row = clean_line(piece.text);
            const auto number = static_cast<std::size_t>(lines.count()) - 1;
            if (number > 0 && is_entry_first_line(source.table, row)) {
                in_page = false;
            } else {
                found = found || row_holds(row, selection);
                in_page = number + 1 < source.page_rows;
            }
        }
        entry.add(piece);
    }
    if (found == non_matching) {
        text.resize(start);
        return {PageFetch::DoesNotQualify};
    }
    if (lines.count() == 0) {
        // Nothing left at the offset: as append_entry tells it.
        return {PageFetch::Qualifies, AppendResult::ReadFailed};
    }
    entry.finish();
    return {PageFetch::Qualifies,
            out.entry_added(true) ? AppendResult::Done : AppendResult::WriteFailed};
}

} // namespace tarv::workbench
