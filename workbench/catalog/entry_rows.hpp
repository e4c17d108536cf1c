#pragma once
// An entry's rows handed out one at a time as they are read: the rows fetch_page puts in a page,
// for a reader that only passes them on (Print and Print using). No row is copied into a string
// of its own: each is a view into the catalog reader's bytes, valid until the next row is read.

#include <cstdint>
#include <string_view>

#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"
#include "workbench/catalog/entry_page.hpp"

namespace tarv::workbench {

enum class EntryRows {
    Read,      // up to the next entry's first line, the end of the text, or the rows asked for
    Stopped,   // the function asked to stop
    ReadError, // reported with the catalog's name; the rows before it were handed out
};

// Reads the entry at the record's offset and hands each of its rows to on_row(std::string_view),
// or on_row(std::string_view, bool) with whether the row is a later piece of a line longer than a
// row; on_row returns false to stop: the rows, and the read error met, are those of fetch_page with
// no selection in force. A record whose offset cannot be reached gives no row (reported).
template <class OnRow>
EntryRows read_entry_rows(const CatalogSource& source, const IndexRecord& record,
                          Reporter& reporter, OnRow&& on_row) {
    if (record.offset < 0 || !source.catalog.seek(static_cast<std::uint64_t>(record.offset))) {
        reporter.file_error(source.catalog_name, FileVerb::Read);
        return EntryRows::ReadError;
    }
    platform::TextLine line;
    for (std::size_t used = 0; used < source.page_rows; ++used) {
        const platform::ReadStatus status = source.catalog.read_line(line, kCatalogLineMax);
        if (status == platform::ReadStatus::End)
            break;
        if (status == platform::ReadStatus::Error) {
            reporter.file_error(source.catalog_name, FileVerb::Read);
            return EntryRows::ReadError;
        }
        const std::string_view text = clean_line(line.text);
        // A later piece of a long line never begins the next entry.
        if (used > 0 && !line.continues && is_entry_first_line(source.table, text))
            break;
        bool go_on = true;
        if constexpr (std::is_invocable_v<OnRow, std::string_view, bool>)
            go_on = on_row(text, line.continues);
        else
            go_on = on_row(text);
        if (!go_on)
            return EntryRows::Stopped;
    }
    return EntryRows::Read;
}

} // namespace tarv::workbench
