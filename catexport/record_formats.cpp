#include "catexport/record_formats.hpp"

#include <cstdint>
#include <cstring>
#include <optional>

#include "catexport/byte_words.hpp"
#include "common/text.hpp"

namespace tarv::catexport {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

std::uint64_t csv_specials(std::uint64_t w) {
    using namespace byte_words;
    return has_byte(w, ',') | has_byte(w, '"') | has_byte(w, '\n') | has_byte(w, '\r');
}

// Whether a CSV field must be quoted: it holds a comma, a quote or a line end. One pass, eight
// bytes at a time (the last word overlapping the one before); most fields hold none.
bool needs_quotes(std::string_view text) {
    std::size_t i = 0;
    for (; i + 8 < text.size(); i += 8) {
        if (csv_specials(byte_words::load(text.data() + i)) != 0)
            return true;
    }
    return !text.empty() && csv_specials(byte_words::load_last(text.data(), text.size())) != 0;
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

bool json_escaped(unsigned char c, TextMode mode) {
    return c < 0x20 || c == '"' || c == '\\' || (mode == TextMode::Bytes && c >= 0x80);
}

// The length of the text's start that goes out as it is, looked at eight bytes at a time: a word
// holds no byte to escape when none is below 0x20, a quote or a backslash (nor, in byte mode,
// over 0x7F).
std::size_t plain_json_run(std::string_view text, TextMode mode) {
    using namespace byte_words;
    const std::uint64_t high = mode == TextMode::Bytes ? kTops : 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t w = load(text.data() + i);
        if ((has_below(w, 0x20) | has_byte(w, '"') | has_byte(w, '\\') | (w & high)) != 0)
            break;
    }
    while (i < text.size() && !json_escaped(static_cast<unsigned char>(text[i]), mode))
        ++i;
    return i;
}

void append_json_string(std::string& out, std::string_view text, TextMode mode) {
    out += '"';
    while (!text.empty()) {
        const std::size_t plain = plain_json_run(text, mode);
        out.append(text.substr(0, plain));
        if (plain == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[plain]);
        text.remove_prefix(plain + 1);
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
