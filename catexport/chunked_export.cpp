#include "catexport/chunked_export.hpp"

#include "catexport/entry_splitter.hpp"
#include "common/end_mark.hpp"
#include "common/entry_scanner.hpp"

namespace tarv::catexport {

namespace {

// One chunk's share: the text of the entries that end in it, and the entry still open at its end.
struct ChunkText {
    std::string text;
    std::int64_t exported = 0;
    std::int64_t rejected = 0;
    bool unreadable = false;
    std::optional<std::uint64_t> first_entry; // where the chunk's first entry starts
    bool has_open = false;
    EntryLines open;
    std::optional<std::uint64_t> text_end; // where the text ended, when it ended in the chunk
};

void count(ChunkText& out, EntryMade made) {
    switch (made) {
    case EntryMade::Text:
        ++out.exported;
        break;
    case EntryMade::Rejected:
        ++out.rejected;
        break;
    case EntryMade::Unreadable:
        out.unreadable = true;
        break;
    }
}

ChunkStatus export_chunk(const TemplateTable& table, const EntryText& make_text,
                         platform::TextReader& catalog, ChunkRange range, ChunkText& out) {
    out.text.clear();
    out.exported = out.rejected = 0;
    out.unreadable = out.has_open = false;
    out.first_entry.reset();
    out.text_end.reset();
    // The entries' lines after their headers are read with a reader of the chunk's own, made
    // anew for each chunk so that nothing of another catalog is held.
    platform::TextReader body;
    body.share(catalog.fd());
    EntrySplitter splitter(
        table, [&](EntryLines& entry) { count(out, make_text(entry, body, out.text)); },
        [&](std::uint64_t) { ++out.rejected; }, EntrySplitter::Body::Spanned,
        EntrySplitter::Judgement::Deferred);
    platform::TextLine line;
    ChunkStatus status = ChunkStatus::Whole;
    for (bool reading = true; reading && !out.unreadable;) {
        if (splitter.wants_marked_lines_only()) {
            const EntryMarker& first = table.markers[0];
            if (first.position >= 1 && first.position != kAnywhere && !first.text.empty())
                catalog.pass_lines_without(first.text.front(),
                                           static_cast<std::size_t>(first.position) - 1,
                                           kCatalogLineMax);
        }
        switch (catalog.read_line(line, kCatalogLineMax)) {
        case platform::ReadStatus::Line:
            if (line.start >= range.end) {
                reading = false;
                break;
            }
            splitter.feed(line);
            break;
        case platform::ReadStatus::End:
            if (catalog.tell() >= range.end) {
                reading = false; // a Ctrl-Z at or behind the chunk's end is the next chunk's
                break;
            }
            out.text_end = catalog.tell();
            splitter.finish(*out.text_end);
            status = ChunkStatus::TextEnded;
            reading = false;
            break;
        case platform::ReadStatus::Error:
            return ChunkStatus::ReadFailed;
        }
    }
    if (out.unreadable)
        return ChunkStatus::ReadFailed;
    out.first_entry = splitter.first_entry_start();
    if (EntryLines* open = splitter.entry_in_progress()) {
        out.has_open = true;
        out.open.swap(*open);
    }
    return status;
}

} // namespace

ChunkedExport export_in_chunks(platform::TextReader& catalog, const TemplateTable& table,
                               const EntryText& make_text, const TextWrite& write,
                               const ChunkPlan& plan) {
    ChunkedExport done;
    platform::TextReader body;
    body.share(catalog.fd());
    bool has_pending = false;
    EntryLines pending; // the entry open at the end of the chunks taken so far
    std::string pending_text;
    std::optional<std::uint64_t> text_end;
    // The pending entry ends at `end`: its text goes out before what follows it.
    const auto finish_pending = [&](std::uint64_t end) {
        if (!has_pending)
            return true;
        has_pending = false;
        pending.body_end = end;
        pending_text.clear();
        switch (make_text(pending, body, pending_text)) {
        case EntryMade::Text:
            ++done.exported;
            break;
        case EntryMade::Rejected:
            ++done.rejected;
            return true;
        case EntryMade::Unreadable:
            done.result = ChunkedExport::Result::ReadFailed;
            return false;
        }
        if (write(pending_text))
            return true;
        done.result = ChunkedExport::Result::WriteFailed;
        return false;
    };
    const PassResult pass = scan_in_chunks<ChunkText>(
        catalog.fd(), table, plan,
        [&](platform::TextReader& reader, ChunkRange range, ChunkText& out) {
            return export_chunk(table, make_text, reader, range, out);
        },
        [&](ChunkText& chunk) {
            if (chunk.first_entry && !finish_pending(*chunk.first_entry))
                return false;
            done.exported += chunk.exported;
            done.rejected += chunk.rejected;
            if (!chunk.text.empty() && !write(chunk.text)) {
                done.result = ChunkedExport::Result::WriteFailed;
                return false;
            }
            if (chunk.has_open) {
                has_pending = true;
                pending.swap(chunk.open);
            }
            if (chunk.text_end) {
                text_end = chunk.text_end;
                return finish_pending(*chunk.text_end);
            }
            return true;
        });
    if (pass == PassResult::ReadFailed)
        done.result = ChunkedExport::Result::ReadFailed;
    if (done.result != ChunkedExport::Result::Done)
        return done;
    // The text always ends in the last chunk; should it not have, the entry runs to the end.
    if (!finish_pending(kToTextEnd))
        return done;
    if (text_end)
        done.unread_after_mark = mark_with_text_behind(catalog.fd(), *text_end);
    return done;
}

} // namespace tarv::catexport
