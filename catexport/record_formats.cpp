#include "catexport/record_formats.hpp"

#include <cstdint>
#include <optional>

#include "common/text.hpp"

namespace tarv::catexport {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

// Whether a CSV field must be quoted: it holds a comma, a quote or a line end. Four searches
// for one byte each are faster than one look at every byte.
bool needs_quotes(std::string_view text) {
    for (const char c : {'\n', ',', '"', '\r'}) {
        if (text.find(c) != std::string_view::npos)
            return true;
    }
    return false;
}

void append_csv_field(std::string& out, std::string_view text) {
    if (!needs_quotes(text)) {
        out.append(text);
        return;
    }
    out += '"';
    // Each quote is doubled: the text goes out in runs that end with a quote.
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos;
         quote = text.find('"')) {
        out.append(text.substr(0, quote + 1));
        out += '"';
        text.remove_prefix(quote + 1);
    }
    out.append(text);
    out += '"';
}

void append_number(std::string& out, std::int64_t value) {
    append_decimal(out, value);
}

void append_optional_csv(std::string& out, const std::optional<std::int64_t>& value) {
    if (value)
        append_number(out, *value);
}

void append_json_escape(std::string& out, unsigned char c) {
    out += "\\u00";
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 0x0F];
}

void append_json_string(std::string& out, std::string_view text, TextMode mode) {
    out += '"';
    std::size_t plain = 0; // start of the run not yet copied
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool escape =
            c < 0x20 || c == '"' || c == '\\' || (mode == TextMode::Bytes && c >= 0x80);
        if (!escape)
            continue;
        out.append(text.substr(plain, i - plain));
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            append_json_escape(out, c);
        }
    }
    out.append(text.substr(plain));
    out += '"';
}

void append_json_number(std::string& out, const std::optional<std::int64_t>& value) {
    if (value)
        append_number(out, *value);
    else
        out += "null";
}

// "name": with the comma before every member but the first.
void append_json_key(std::string& out, std::size_t field) {
    if (field != 0)
        out += ',';
    out += '"';
    out.append(kRecordFieldNames[field]);
    out += "\":";
}

} // namespace

void append_csv_header(std::string& out) {
    for (std::size_t i = 0; i < kRecordFieldNames.size(); ++i) {
        if (i != 0)
            out += ',';
        out.append(kRecordFieldNames[i]);
    }
    out += "\r\n";
}

void append_csv_row(std::string& out, const ExportRecord& r) {
    append_csv_field(out, r.catalog);
    out += ',';
    append_number(out, static_cast<std::int64_t>(r.offset));
    for (const std::string* text : {&r.library, &r.name, &r.extension, &r.type, &r.uploader}) {
        out += ',';
        append_csv_field(out, *text);
    }
    out += ',';
    append_optional_csv(out, r.size);
    out += ',';
    append_optional_csv(out, r.count);
    for (const std::string* text : {&r.date, &r.date_text, &r.title, &r.keywords, &r.description}) {
        out += ',';
        append_csv_field(out, *text);
    }
    out += "\r\n";
}

void append_json_line(std::string& out, const ExportRecord& r, TextMode mode) {
    out += '{';
    std::size_t field = 0;
    append_json_key(out, field++);
    append_json_string(out, r.catalog, mode);
    append_json_key(out, field++);
    append_number(out, static_cast<std::int64_t>(r.offset));
    for (const std::string* text : {&r.library, &r.name, &r.extension, &r.type, &r.uploader}) {
        append_json_key(out, field++);
        append_json_string(out, *text, mode);
    }
    append_json_key(out, field++);
    append_json_number(out, r.size);
    append_json_key(out, field++);
    append_json_number(out, r.count);
    for (const std::string* text : {&r.date, &r.date_text, &r.title, &r.keywords, &r.description}) {
        append_json_key(out, field++);
        append_json_string(out, *text, mode);
    }
    out += "}\n";
}

} // namespace tarv::catexport
