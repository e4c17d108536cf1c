#pragma once
// An entry turned into the text of its record, on a worker thread.

#include <functional>
#include <string>

#include "catexport/entry_lines.hpp"
#include "platform/text_stream.hpp"

namespace tarv::catexport {

// What became of an entry.
enum class EntryMade { Text, Rejected, Unreadable };

// Appends the text of an entry that may still need its judgement (EntryLines::judged false) and,
// when its lines after the header were not collected, reads them from its span with `body` (a
// reader of the catalog that is the caller's own). Called on several threads at once.
using EntryText =
    std::function<EntryMade(EntryLines& entry, platform::TextReader& body, std::string& out)>;

} // namespace tarv::catexport
