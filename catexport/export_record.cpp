#include "catexport/export_record.hpp"

#include "catexport/entry_splitter.hpp"
#include "common/entry_fields.hpp"
#include "common/entry_recognition.hpp"

namespace tarv::catexport {

namespace {

constexpr std::size_t kMaxDigits = 18;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Whether the text begins with `lower` (lower-case letters), in any case.
bool starts_ignoring_case(std::string_view text, std::string_view lower) {
    if (text.size() < lower.size())
        return false;
    for (std::size_t i = 0; i < lower.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

void set_text(std::string& field, std::string_view text, TextMode mode) {
    field.clear();
    append_text(field, text, mode);
}

// A field of the index record, as the index holds it: without trailing blanks.
void set_index_text(std::string& field, std::string_view text, TextMode mode) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    set_text(field, text, mode);
}

// The index's yyyymmdd as yyyy-mm-dd; a date the header cut short stays as short. The day's
// characters stand as the header had them, so they are text like any other.
void set_iso_date(std::string& field, std::string_view yyyymmdd, TextMode mode) {
    field.clear();
    append_text(field, yyyymmdd.substr(0, 4), mode);
    if (yyyymmdd.size() > 4) {
        field += '-';
        append_text(field, yyyymmdd.substr(4, 2), mode);
    }
    if (yyyymmdd.size() > 6) {
        field += '-';
        append_text(field, yyyymmdd.substr(6), mode);
    }
}

void add_labelled(std::string& field, std::string_view value, TextMode mode) {
    if (value.empty())
        return;
    if (!field.empty())
        field += ' ';
    append_text(field, value, mode);
}

// The title and keywords lines, and the description (as text, or as lines in a raw record): the
// lines that are no title or keywords line, trailing blanks cut, without the empty lines before the
// first line of text and after the last.
void set_lines(ExportRecord& record, const EntryLines& entry, TextMode mode) {
    record.title.clear();
    record.keywords.clear();
    record.description.clear();
    record.description_lines.clear();
    record.description_bytes = 0;
    std::size_t empty_lines = 0; // held back until a line of text follows
    bool any_text = false;
    for (std::size_t i = 0; i < entry.line_count(); ++i) {
        std::string_view line = entry.line(i);
        std::string_view value;
        switch (labelled_line(line, value)) {
        case LabelledLine::Title:
            add_labelled(record.title, value, mode);
            continue;
        case LabelledLine::Keywords:
            add_labelled(record.keywords, value, mode);
            continue;
        case LabelledLine::None:
            break;
        }
        while (!line.empty() && is_blank(line.back()))
            line.remove_suffix(1);
        if (line.empty()) {
            empty_lines += any_text ? 1 : 0;
            continue;
        }
        const std::size_t newlines = any_text ? empty_lines + 1 : 0;
        empty_lines = 0;
        any_text = true;
        if (record.raw) {
            record.description_lines.push_back({newlines, line});
            record.description_bytes += newlines + line.size();
            continue;
        }
        record.description.append(newlines, '\n');
        append_text(record.description, line, mode);
    }
}

std::string_view cell_text(const TemplateTable& table, Field field, const EntryLines& entry) {
    return cut_cell(table.field(field), entry.line1, entry.line2);
}

} // namespace

// The label is the text before the first colon, blanks around it cut. A label of either word is
// blanks, the word, blanks and the colon, so the line is looked at only that far: most lines are
// no such line, and a long one need not be searched for its colon.
LabelledLine labelled_line(std::string_view line, std::string_view& value) {
    std::size_t i = 0;
    while (i < line.size() && is_blank(line[i]))
        ++i;
    const std::string_view rest = line.substr(i);
    // Most lines are told apart by their first letter.
    const char first = rest.empty() ? '\0' : static_cast<char>(rest.front() | 0x20);
    if (first != 't' && first != 'k')
        return LabelledLine::None;
    LabelledLine kind = LabelledLine::None;
    std::size_t word = 0;
    if (starts_ignoring_case(rest, "title")) {
        kind = LabelledLine::Title;
        word = 5;
    } else if (starts_ignoring_case(rest, "keywords")) {
        kind = LabelledLine::Keywords;
        word = 8;
    } else {
        return LabelledLine::None;
    }
    i += word;
    while (i < line.size() && is_blank(line[i]))
        ++i;
    if (i == line.size() || line[i] != ':')
        return LabelledLine::None;
    value = trim_blanks(line.substr(i + 1));
    return kind;
}

std::optional<std::int64_t> plain_number(std::string_view digits) {
    if (digits.empty() || digits.size() > kMaxDigits)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool make_record(const TemplateTable& table, const EntryLines& entry, TextMode mode,
                 ExportRecord& record, RecordForm form) {
    const EntryFields fields = process_entry(table, entry.line1, entry.line2);
    if (!fields_fit_index(fields, entry.offset))
        return false;
    record.offset = entry.offset;
    record.mode = mode;
    record.raw = form == RecordForm::Raw;
    // A raw record's texts are copied as they are: the writer converts them.
    mode = record.raw ? TextMode::Bytes : mode;
    set_index_text(record.library, fields.library, mode);
    set_index_text(record.name, fields.name, mode);
    set_index_text(record.extension, fields.extension, mode);
    set_index_text(record.type, fields.type, mode);
    set_index_text(record.uploader, fields.uploader, mode);
    record.size = plain_number(fields.size);
    record.count = plain_number(fields.count);
    set_iso_date(record.date, fields.date.text(), mode);
    set_text(record.date_text, trim_blanks(cell_text(table, Field::Date, entry)), mode);
    set_lines(record, entry, mode);
    return true;
}

} // namespace tarv::catexport
