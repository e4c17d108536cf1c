#pragma once
// An entry as a record: the index's fields, the header's date as written, and the entry's title,
// keywords and description.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catexport/entry_lines.hpp"
#include "catexport/text_encoding.hpp"
#include "common/template_table.hpp"

namespace tarv::catexport {

// A line of text of the description, and the number of LFs before it (0 for the first).
struct DescriptionLine {
    std::size_t newlines = 0;
    std::string_view text;
};

// The texts are in the output's text mode (UTF-8 or the catalog's bytes). One object serves
// every entry of a run, so its strings keep their room.
struct ExportRecord {
    std::string catalog; // the catalog's name as given
    std::uint64_t offset = 0;
    std::string library;
    std::string name;
    std::string extension; // without its dot
    std::string type;
    std::string uploader;
    std::optional<std::int64_t> size; // nothing when the index's text is no plain number
    std::optional<std::int64_t> count;
    std::string date;      // yyyy-mm-dd, from the index's yyyymmdd
    std::string date_text; // the header's date cell, trimmed
    std::string title;     // the lines "Title: ...", "Keywords: ..." (joined by a blank)
    std::string keywords;
    std::string description; // the other lines after the header, joined by LF
    // A raw record (RecordForm::Raw) holds its texts but `catalog` in the catalog's bytes and its
    // description not in `description` but as its lines of text, each with the LFs that join it
    // to the one before (pointing into the entry, which must outlive the writing): the CSV and
    // JSON writers turn them into the text of `mode` as they write them.
    bool raw = false;
    std::vector<DescriptionLine> description_lines;
    std::size_t description_bytes = 0; // the lines' bytes and LFs together
    TextMode mode = TextMode::Utf8;
};

// Text: a record whose texts are in the output's mode, for any sink. Raw: a record for the CSV or
// JSON writer alone, which converts its texts as it writes them (one pass over an entry's bytes
// instead of two; see ExportRecord::raw).
enum class RecordForm { Text, Raw };

// The record of an entry; false (the record half filled) when its header does not make an index
// record (a field test fails, or a field does not fit its column): the entry is rejected.
bool make_record(const TemplateTable& table, const EntryLines& entry, TextMode mode,
                 ExportRecord& record, RecordForm form = RecordForm::Text);

// A line "Title: ..." or "Keywords: ...": which one, and its text after the colon, trimmed.
enum class LabelledLine { None, Title, Keywords };
LabelledLine labelled_line(std::string_view line, std::string_view& value);

// The value of a text of digits only; nothing for anything else (an empty text included) or a
// value beyond 18 digits.
std::optional<std::int64_t> plain_number(std::string_view digits);

} // namespace tarv::catexport
