#include "pullgen/download_list.hpp"

#include <cstring>

#include "common/end_mark.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"

namespace tarv::pullgen {

namespace {

// How the texts of a line are copied: as they are, or, when kHeaderReadAhead bytes can be read
// from each text's start and written from where it goes, a short text in one move of that many
// bytes (the bytes behind it are written over next, or lie beyond the line).
enum class Copy { Exact, ReadAhead };

template <Copy how>
char* put(char* at, std::string_view text) {
    // An empty view may have no data at all: nothing to copy then.
    if (text.empty())
        return at;
    if (how == Copy::ReadAhead && text.size() <= kHeaderReadAhead)
        std::memcpy(at, text.data(), kHeaderReadAhead);
    else
        std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

template <Copy how>
char* put_file_name(char* at, const DownloadFields& fields) {
    at = put<how>(at, fields.name);
    if (fields.has_dot) {
        *at++ = '.';
        at = put<how>(at, fields.extension);
    }
    return at;
}

// The length of an entry's download line: four semicolons and the line end besides the texts.
std::size_t download_line_length(const DownloadFields& fields) {
    const std::size_t file_name =
        fields.name.size() + (fields.has_dot ? 1 + fields.extension.size() : 0);
    const std::size_t id = fields.id.empty() ? 0 : fields.id.size() + 2;
    return fields.library.size() + 2 * file_name + id + fields.size.size() + 6;
}

// Puts the line (download_line_length characters) from `at` on; with Copy::ReadAhead, the
// kHeaderReadAhead bytes behind the line may be written as well.
template <Copy how>
void put_download_line(char* at, const DownloadFields& fields) {
    *at++ = ';';
    at = put<how>(at, fields.library);
    *at++ = ';';
    at = put_file_name<how>(at, fields);
    if (!fields.id.empty()) {
        *at++ = '[';
        at = put<how>(at, fields.id);
        *at++ = ']';
    }
    *at++ = ';';
    at = put_file_name<how>(at, fields);
    *at++ = ';';
    at = put<how>(at, fields.size);
    *at++ = '\r';
    *at = '\n';
}

// One chunk's share of the list: its lines, and its counts.
struct ChunkLines {
    std::string lines; // the lines are its first `used` bytes; it only grows
    std::size_t used = 0;
    ConversionCounts counts;
    std::optional<std::uint64_t> text_end; // where the text ended, when it ended in the chunk
};

// The entry's line goes straight to the end of the chunk's lines. Its texts are parts of the
// scanner's header lines, which may be read ahead of.
void take_entry(const EntryScanner& scanner, const TemplateTable& table, ChunkLines& out) {
    ++out.counts.found;
    const DownloadFields fields =
        process_download_entry(table, scanner.line1(), scanner.line2(), HeaderBytes::ReadAhead);
    if (fields.rejected) {
        ++out.counts.rejected;
        return;
    }
    const std::size_t length = download_line_length(fields);
    if (out.lines.size() < out.used + length + kHeaderReadAhead)
        out.lines.resize(2 * (out.used + length + kHeaderReadAhead));
    put_download_line<Copy::ReadAhead>(out.lines.data() + out.used, fields);
    out.used += length;
    ++out.counts.written;
}

ChunkStatus convert_chunk(const TemplateTable& table, platform::TextReader& catalog,
                          ChunkRange range, ChunkLines& out) {
    out.used = 0;
    out.counts = {};
    out.text_end.reset();
    EntryScanner scanner(table);
    platform::TextLine read;
    for (;;) {
        switch (read_chunk_line(catalog, scanner, range.end, read)) {
        case ChunkRead::Line:
            if (scanner.feed(read))
                take_entry(scanner, table, out);
            break;
        case ChunkRead::ChunkOver:
            return ChunkStatus::Whole;
        case ChunkRead::TextEnded:
            out.text_end = catalog.tell();
            if (scanner.finish())
                take_entry(scanner, table, out);
            return ChunkStatus::TextEnded;
        case ChunkRead::ReadFailed:
            return ChunkStatus::ReadFailed;
        }
    }
}

void add(ConversionCounts& sum, const ConversionCounts& part) {
    sum.found += part.found;
    sum.rejected += part.rejected;
    sum.written += part.written;
}

} // namespace

std::string_view format_download_line(std::string& buffer, const DownloadFields& fields) {
    const std::size_t length = download_line_length(fields);
    if (buffer.size() < length)
        buffer.resize(length);
    put_download_line<Copy::Exact>(buffer.data(), fields);
    return {buffer.data(), length};
}

ConversionResult convert_catalog(platform::TextReader& catalog, platform::ReplacementFile& list,
                                 const TemplateTable& table, ConversionCounts& counts,
                                 const ChunkPlan& plan) {
    counts = {};
    bool write_failed = false;
    std::optional<std::uint64_t> text_end;
    const PassResult result = scan_in_chunks<ChunkLines>(
        catalog.fd(), table, plan,
        [&](platform::TextReader& reader, ChunkRange range, ChunkLines& out) {
            return convert_chunk(table, reader, range, out);
        },
        [&](const ChunkLines& part) {
            add(counts, part.counts);
            if (part.text_end)
                text_end = part.text_end;
            write_failed = !list.write_raw(std::string_view(part.lines.data(), part.used));
            return !write_failed;
        });
    if (result == PassResult::ReadFailed)
        return ConversionResult::ReadFailed;
    if (result == PassResult::Done && text_end)
        counts.unread_after_mark = mark_with_text_behind(catalog.fd(), *text_end);
    return write_failed ? ConversionResult::WriteFailed : ConversionResult::Done;
}

} // namespace tarv::pullgen
