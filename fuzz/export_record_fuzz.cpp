// Catalog entries to export records: any catalog is cut into the same entries whether their
// lines are collected as read, read back from their spans afterwards, or the catalog is cut into
// small chunks first; and every entry's record
// comes out as one CSV row that reads back field for field and as one JSON line (valid UTF-8, or
// plain ASCII with --bytes) without a raw line break.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catexport/catalog_pass.hpp"
#include "catexport/chunked_export.hpp"
#include "catexport/entry_splitter.hpp"
#include "catexport/export_record.hpp"
#include "catexport/record_formats.hpp"
#include "fuzz_support.hpp"

namespace {

using namespace tarv;
using namespace tarv::catexport;

// One CSV row as RFC 4180 has it, ended by CR LF; the fields, or nothing when it is malformed.
bool parse_csv_row(std::string_view row, std::vector<std::string>& fields) {
    // The row starts as one empty field; an empty row never enters the loop and is malformed,
    // since it lacks CR LF.
    fields.assign(1, "");
    std::size_t i = 0;
    while (i < row.size()) {
        // A quote opens a quoted section only while the current field is still empty; a quote
        // after other characters reaches the check below and makes the row malformed.
        if (row[i] == '"' && fields.back().empty()) {
            for (++i;; ++i) {
                // The row ended inside quotes, without a closing quote.
                if (i >= row.size())
                    return false;
                if (row[i] == '"') {
                    // A doubled quote inside quotes stands for one literal quote; a single quote
                    // closes the section.
                    if (i + 1 < row.size() && row[i + 1] == '"') {
                        fields.back() += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                fields.back() += row[i];
            }
        }
        // Success comes only at the final CR LF: the row a,"b""c"\r\n gives the fields a and b"c.
        if (row.substr(i) == "\r\n")
            return true;
        // A quoted section closed at the very end without CR LF behind it.
        if (i >= row.size())
            return false;
        if (row[i] == ',') {
            fields.emplace_back();
        } else if (row[i] == '"' || row[i] == '\r' || row[i] == '\n') {
            return false;
        } else {
            fields.back() += row[i];
        }
        ++i;
    }
    return false;
}

// Only the shape of each sequence is checked: lead bytes C2 to DF take one continuation byte, E0
// to EF two, F0 and above three, and 80 to C1 are rejected as leads.
bool valid_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        if (lead >= 0xF0)
            extra = 3;
        else if (lead >= 0xE0)
            extra = 2;
        else if (lead >= 0xC2)
            extra = 1;
        else if (lead >= 0x80)
            return false;
        // A sequence running past the end is malformed: E2 82 as the whole text gives 0 + 2 >= 2.
        if (i + extra >= text.size() && extra != 0)
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string number_text(const std::optional<std::int64_t>& value) {
    // An absent size or count is expected as an empty CSV field.
    return value ? std::to_string(*value) : std::string();
}

void check_record(const ExportRecord& r, TextMode mode) {
    std::string row;
    append_csv_row(row, r);
    std::vector<std::string> fields;
    fuzz::require(parse_csv_row(row, fields), "the CSV row reads back");
    // The expected fields in the order the row must hold them, the offset in decimal.
    const std::vector<std::string> want = {r.catalog,
                                           std::to_string(r.offset),
                                           r.library,
                                           r.name,
                                           r.extension,
                                           r.type,
                                           r.uploader,
                                           number_text(r.size),
                                           number_text(r.count),
                                           r.date,
                                           r.date_text,
                                           r.title,
                                           r.keywords,
                                           r.description};
    fuzz::require(fields == want, "the CSV row holds the record's fields");

    std::string line;
    append_json_line(line, r, mode);
    // The first line feed must be the line's last byte.
    fuzz::require(line.find('\n') == line.size() - 1, "one JSON line, no raw line break inside");
    if (mode == TextMode::Bytes) {
        for (const char c : line)
            fuzz::require(static_cast<unsigned char>(c) < 0x80, "--bytes JSON is plain ASCII");
    } else {
        fuzz::require(valid_utf8(line), "JSON is valid UTF-8");
    }
    // The description's lines carry no blank at their end and no empty line before or after them.
    const std::string_view d = r.description;
    fuzz::require(d.empty() || (d.front() != '\n' && d.back() != '\n'),
                  "no empty line before or after the description");
    fuzz::require(d.find(" \n") == std::string_view::npos && (d.empty() || d.back() != ' '),
                  "no trailing blanks in the description's lines");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view catalog = fuzz::as_text(data, size);
    const fuzz::ScratchDir& dir = fuzz::scratch();
    fuzz::write_file(dir / "LIB.CAT", catalog);
    const TemplateTable& table = fuzz::standard_template();

    platform::TextReader first;
    platform::TextReader second;
    // Three readers on one file: `first` collects bodies as it reads, `second` splits with spanned
    // bodies and deferred judgement, and `spans` reads those spans back.
    platform::TextReader spans;
    fuzz::require(first.open(dir / "LIB.CAT") && second.open(dir / "LIB.CAT") &&
                      spans.open(dir / "LIB.CAT"),
                  "the catalog opens");
    std::vector<std::string> collected;
    std::string collected_text; // the JSON lines of the entries, in --bytes mode
    PassCounts counts;
    ExportRecord record;
    // A quote, a comma and blanks in the catalog name make the CSV row quote the field and double
    // the quote.
    record.catalog = "LIB \"1\", x.CAT";
    const catexport::PassResult read = run_catalog_pass(
        first, table,
        [&](EntryLines& entry) {
            // The record is reused across both modes, so what is pushed below comes from the
            // Bytes-mode record, as in the passes after this one.
            for (const TextMode mode : {TextMode::Utf8, TextMode::Bytes}) {
                fuzz::require(make_record(table, entry, mode, record), "an accepted entry fits");
                check_record(record, mode);
            }
            collected.push_back(record.description);
            append_json_line(collected_text, record, TextMode::Bytes);
        },
        counts);
    fuzz::require(read == catexport::PassResult::Done, "the catalog reads");

    std::vector<std::string> spanned;
    std::int64_t rejected = 0;
    PassCounts span_counts;
    run_catalog_pass(
        second, table,
        [&](EntryLines& entry) {
            // With deferred judgement an entry may arrive unjudged; the callback judges it itself
            // and counts its rejections, so that count plus the pass's own must equal the first
            // pass's.
            if (!entry.judged && !entry_fits_index(table, entry.line1, entry.line2, entry.offset)) {
                ++rejected;
                return;
            }
            // The body is filled from the entry's span through the third reader before the record
            // is made.
            fuzz::require(read_spanned_body(spans, entry), "a span reads back");
            fuzz::require(make_record(table, entry, TextMode::Bytes, record),
                          "an accepted entry fits");
            spanned.push_back(record.description);
        },
        span_counts, EntrySplitter::Body::Spanned, EntrySplitter::Judgement::Deferred);
    // The descriptions must match entry for entry and in order.
    fuzz::require(spanned == collected, "spans read back give the collected entries");
    fuzz::require(span_counts.rejected + rejected == counts.rejected, "the same entries rejected");

    platform::TextReader chunked;
    fuzz::require(chunked.open(dir / "LIB.CAT"), "the catalog opens");
    std::string chunked_text;
    const ChunkedExport done = export_in_chunks(
        chunked, table,
        [&](EntryLines& entry, platform::TextReader& body, std::string& out) {
            // Each entry reads its body through the reader it is handed, and the outcome is
            // reported as Unreadable, Rejected or Text.
            if (!read_spanned_body(body, entry))
                return EntryMade::Unreadable;
            // A record of its own keeps this callback away from the shared `record`, while the
            // same catalog name keeps its JSON equal to collected_text.
            ExportRecord own;
            own.catalog = record.catalog;
            if (!make_record(table, entry, TextMode::Bytes, own))
                return EntryMade::Rejected;
            append_json_line(out, own, TextMode::Bytes);
            return EntryMade::Text;
        },
        [&](std::string_view text) {
            // Chunk outputs are joined in the order they arrive.
            chunked_text += text;
            return true;
        },
        ChunkPlan{64, 1});
    fuzz::require(done.result == ChunkedExport::Result::Done, "the chunked export reads");
    // The joined chunks must give, byte for byte, the Bytes-mode JSON lines of the single pass.
    fuzz::require(chunked_text == collected_text, "chunks give the text of one pass");
    fuzz::require(done.rejected == counts.rejected, "chunks reject the same entries");
    return 0;
}
