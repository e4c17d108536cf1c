#pragma once
// An entry appended to the destination of Extract and Move: every line of it, each without its
// trailing blanks and ended with a line end. A line longer than the reader's pieces goes out
// whole; an entry longer than the page goes out whole too, so nothing a Move drops from the
// catalog is missing from the destination.

#include <cstdint>
#include <string>
#include <string_view>

#include "workbench/catalog/destination_file.hpp"
#include "workbench/catalog/entry_lines.hpp"
#include "workbench/catalog/entry_page.hpp"

namespace tarv::workbench {

enum class AppendResult { Done, ReadFailed, WriteFailed };

// `hold`: the entry may wait in the destination's gathered text for the ones after it (see
// DestinationFile::entry_added).
AppendResult append_entry(EntryLines& lines, std::int64_t offset, DestinationFile& out,
                          bool hold = false);
// The text append_entry adds for the entry at `offset`, added to `text`; false (with `text` as it
// was) when a line cannot be read, or no line stands at the offset any more.
bool entry_text(EntryLines& lines, std::int64_t offset, std::string& text);
// append_entry for an entry whose text entry_text gave already.
AppendResult append_text(std::string_view text, DestinationFile& out, bool hold);

// An entry tested, and appended when it qualifies.
struct TestedEntry {
    PageFetch fetch;                          // as test_entry tells it (a read error reported)
    AppendResult append = AppendResult::Done; // for one that qualifies
};

// What test_entry(source, record, selection, page, reporter) tells, then, for an entry that
// qualifies, what append_entry(lines, record.offset, out, true) does: the entry read once, its
// rows searched as they go into the destination's gathered text (taken out again when it does
// not qualify). Where the rows cannot be searched one by one, the two calls are made. `lines`
// reads from the source's catalog.
TestedEntry test_and_append(const CatalogSource& source, EntryLines& lines,
                            const IndexRecord& record, const Selection& selection, EntryPage& page,
                            DestinationFile& out, Reporter& reporter);

} // namespace tarv::workbench
