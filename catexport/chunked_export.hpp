#pragma once
// A named catalog exported as text on every processor at once.
//
// The catalog is cut into chunks where no entry's header lines run across (common/chunked_scan);
// each worker cuts its chunk into entries and makes the text of every entry that ends inside it,
// reading the lines after each header from the entry's span. The entry still open at a chunk's
// end runs on to the first entry of a later chunk (or to the text's end): the calling thread
// finishes it there, between the chunks' texts, so the text is that of one reading in order.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catexport/entry_text.hpp"
#include "common/chunked_scan.hpp"
#include "common/template_table.hpp"
#include "platform/text_stream.hpp"

namespace tarv::catexport {

// Writes text on the calling thread, in catalog order; false stops the pass.
using TextWrite = std::function<bool(std::string_view text)>;

struct ChunkedExport {
    enum class Result { Done, ReadFailed, WriteFailed };
    Result result = Result::Done;
    std::int64_t exported = 0;
    std::int64_t rejected = 0;
    // The offset of a Ctrl-Z that ended the text with more than blank lines behind it.
    std::optional<std::uint64_t> unread_after_mark;
};

ChunkedExport export_in_chunks(platform::TextReader& catalog, const TemplateTable& table,
                               const EntryText& make_text, const TextWrite& write,
                               const ChunkPlan& plan = {});

} // namespace tarv::catexport
