#include "catexport/record_formats.hpp"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "catexport/byte_words.hpp"

namespace tarv::catexport {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::size_t kNumberMost = 20; // digits and sign of any 64-bit number

// Writes a record into room made for it at the end of a string: the most the record can take is
// reserved once, the text written through a pointer, and the string cut to what was written.
// A record's dozens of pieces so cost a copy each, without a check of room and length each.
class RecordWriter {
public:
    RecordWriter(std::string& out, std::size_t most) : out_(out) {
        const std::size_t start = out.size();
        out.resize(start + most);
        at_ = out.data() + start;
    }
    ~RecordWriter() { out_.resize(static_cast<std::size_t>(at_ - out_.data())); }
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Where the next byte goes, and taking the byte written there back (the bytes after it move
    // down by one).
    char* here() const { return at_; }
    void take_back(char* at) {
        std::memmove(at, at + 1, static_cast<std::size_t>(at_ - at - 1));
        --at_;
    }

    void put(char c) { *at_++ = c; }
    void put(std::string_view text) {
        if (!text.empty())
            std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void put_number(std::int64_t value) {
        char digits[kNumberMost];
        char* const end = digits + sizeof digits;
        char* p = end;
        std::uint64_t rest =
            value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        do {
            *--p = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (value < 0)
            put('-');
        put(std::string_view(p, static_cast<std::size_t>(end - p)));
    }

private:
    std::string& out_;
    char* at_ = nullptr;
};

// The length of the text's start in which no byte stops the run: sixteen bytes at a time while
// `block_stops` finds none in a block (vector instructions), then byte by byte from the block
// that holds the first stop.
template <class BlockStops, class ByteStops>
std::size_t plain_run(std::string_view text, BlockStops block_stops, ByteStops byte_stops) {
    using namespace byte_words;
    std::size_t i = 0;
    for (; i + kBlockSize <= text.size(); i += kBlockSize) {
        if (block_stops(load_block(text.data() + i)))
            break;
    }
    // The bytes after the last whole block are looked at in one block too (the most common case:
    // a short text with nothing to stop at).
    if (i + kBlockSize > text.size() && i < text.size() &&
        !block_stops(load_last_block(text.data() + i, text.size() - i)))
        return text.size();
    while (i < text.size() && !byte_stops(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

// The most the description takes when it is written from its lines: every byte three (a
// character of code page 437 in UTF-8, a quote doubled) or six (\u00XX), the quotes around it.
std::size_t description_most(const ExportRecord& r, std::size_t per_byte) {
    return per_byte * r.description_bytes + 2;
}

// --- CSV ---

std::uint64_t csv_specials(std::uint64_t w) {
    using namespace byte_words;
    return has_byte(w, ',') | has_byte(w, '"') | has_byte(w, '\n') | has_byte(w, '\r');
}

bool csv_specials(byte_words::Block b) {
    return byte_words::any((b == ',') | (b == '"') | (b == '\n') | (b == '\r'));
}

// Whether a CSV field must be quoted: it holds a comma, a quote or a line end. One pass, sixteen
// and then eight bytes at a time (the last word overlapping the one before); most fields hold
// none.
bool needs_quotes(std::string_view text) {
    std::size_t i = 0;
    for (; i + byte_words::kBlockSize <= text.size(); i += byte_words::kBlockSize) {
        if (csv_specials(byte_words::load_block(text.data() + i)))
            return true;
    }
    for (; i + 8 < text.size(); i += 8) {
        if (csv_specials(byte_words::load(text.data() + i)) != 0)
            return true;
    }
    return i < text.size() &&
           csv_specials(byte_words::load_last(text.data() + i, text.size() - i)) != 0;
}

// The most a field takes: every byte a quote doubled, the quotes around it.
std::size_t csv_field_most(std::string_view text) {
    return 2 * text.size() + 2;
}

void put_csv_field(RecordWriter& out, std::string_view text) {
    if (!needs_quotes(text)) {
        out.put(text);
        return;
    }
    out.put('"');
    // Each quote is doubled: the text goes out in runs that end with a quote.
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos;
         quote = text.find('"')) {
        out.put(text.substr(0, quote + 1));
        out.put('"');
        text.remove_prefix(quote + 1);
    }
    out.put(text);
    out.put('"');
}

// The bytes that stop a plain run of CSV text: those quoted, and (with `high` 0x80) those that
// become UTF-8.
auto csv_stops_block(unsigned char high) {
    return [high](byte_words::Block b) {
        return byte_words::any((b == ',') | (b == '"') | (b == '\n') | (b == '\r') |
                               ((b & high) != 0));
    };
}

auto csv_stops_byte(unsigned char high) {
    return [high](unsigned char c) {
        return c == ',' || c == '"' || c == '\n' || c == '\r' || (c & high) != 0;
    };
}

// A line of the description from the catalog's bytes: code page 437 made UTF-8 (in that mode)
// and quotes doubled, as append_text and put_csv_field would make it, in one pass. True when it
// holds a byte that makes the field quoted.
bool put_csv_line(RecordWriter& out, std::string_view text, TextMode mode) {
    const unsigned char high = mode == TextMode::Utf8 ? 0x80 : 0; // the bytes to convert
    bool specials = false;
    while (!text.empty()) {
        const std::size_t plain = plain_run(text, csv_stops_block(high), csv_stops_byte(high));
        out.put(text.substr(0, plain));
        if (plain == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[plain]);
        text.remove_prefix(plain + 1);
        if (c >= 0x80) {
            out.put(high_byte_utf8(c));
            continue;
        }
        specials = true;
        out.put(static_cast<char>(c));
        if (c == '"')
            out.put('"');
    }
    return specials;
}

// The description written from its lines, quoted when it holds a line end (two lines of text or
// more), a comma, a quote or a CR (its UTF-8 form adds no byte below 0x80). The opening quote is
// written on trust and taken back when it was not needed.
void put_csv_description(RecordWriter& out, const ExportRecord& r) {
    char* const quote = out.here();
    out.put('"');
    bool quoted = r.description_lines.size() > 1;
    for (const DescriptionLine& line : r.description_lines) {
        for (std::size_t i = 0; i < line.newlines; ++i)
            out.put('\n');
        quoted |= put_csv_line(out, line.text, r.mode);
    }
    if (quoted)
        out.put('"');
    else
        out.take_back(quote);
}

// The most a text of the record takes: a raw text's bytes may become three (UTF-8).
std::size_t csv_text_most(std::string_view text, const ExportRecord& r) {
    return r.raw ? 3 * text.size() + 2 : csv_field_most(text);
}

// A text of the record: as it is, or a raw text converted as it is written, quoted when it holds
// a comma, a quote or a line end. Most texts hold nothing to convert or quote.
void put_csv_text(RecordWriter& out, std::string_view text, const ExportRecord& r) {
    if (!r.raw) {
        put_csv_field(out, text);
        return;
    }
    if (r.mode == TextMode::Bytes
            ? !needs_quotes(text)
            : plain_run(text, csv_stops_block(0x80), csv_stops_byte(0x80)) == text.size()) {
        out.put(text);
        return;
    }
    char* const quote = out.here();
    out.put('"');
    if (put_csv_line(out, text, r.mode))
        out.put('"');
    else
        out.take_back(quote);
}

void put_optional_csv(RecordWriter& out, const std::optional<std::int64_t>& value) {
    if (value)
        out.put_number(*value);
}

// --- JSON ---

bool json_escaped(unsigned char c, TextMode mode) {
    return c < 0x20 || c == '"' || c == '\\' || (mode == TextMode::Bytes && c >= 0x80);
}

// The length of the text's start that goes out as it is, looked at eight bytes at a time: a word
// holds no byte to escape when none is below 0x20, a quote or a backslash (nor, in byte mode,
// over 0x7F).
std::size_t plain_json_run(std::string_view text, TextMode mode) {
    using namespace byte_words;
    const std::uint64_t high = mode == TextMode::Bytes ? kTops : 0;
    const unsigned char high_byte = mode == TextMode::Bytes ? 0x80 : 0;
    std::size_t i = 0;
    for (; i + kBlockSize <= text.size(); i += kBlockSize) {
        const Block b = load_block(text.data() + i);
        if (any((b < 0x20) | (b == '"') | (b == '\\') | ((b & high_byte) != 0)))
            break;
    }
    for (; i + 8 <= text.size(); i += 8) {
        const std::uint64_t w = load(text.data() + i);
        const std::uint64_t hits =
            has_below(w, 0x20) | has_byte(w, '"') | has_byte(w, '\\') | (w & high);
        // The lowest mark is the first byte to escape (a false mark stands only above a true
        // one); the words are read little-endian.
        if (hits != 0 && std::endian::native == std::endian::little)
            return i + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
        if (hits != 0)
            break;
    }
    while (i < text.size() && !json_escaped(static_cast<unsigned char>(text[i]), mode))
        ++i;
    return i;
}

// The most a string takes: every byte as \u00XX, the quotes around it.
std::size_t json_string_most(std::string_view text) {
    return 6 * text.size() + 2;
}

void put_json_escape(RecordWriter& out, unsigned char c) {
    out.put("\\u00");
    out.put(kHexDigits[c >> 4]);
    out.put(kHexDigits[c & 0x0F]);
}

// A byte of a JSON string that cannot stand as it is.
void put_json_escaped(RecordWriter& out, unsigned char c) {
    switch (c) {
    case '"':
        out.put("\\\"");
        break;
    case '\\':
        out.put("\\\\");
        break;
    case '\n':
        out.put("\\n");
        break;
    case '\t':
        out.put("\\t");
        break;
    default:
        put_json_escape(out, c);
    }
}

void put_json_string(RecordWriter& out, std::string_view text, TextMode mode) {
    out.put('"');
    while (!text.empty()) {
        const std::size_t plain = plain_json_run(text, mode);
        out.put(text.substr(0, plain));
        if (plain == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[plain]);
        text.remove_prefix(plain + 1);
        put_json_escaped(out, c);
    }
    out.put('"');
}

// A line of the description from the catalog's bytes, as append_text and put_json_string would
// make it, in one pass: a byte over 0x7F becomes its UTF-8 character, or \u00XX in byte mode.
void put_json_line(RecordWriter& out, std::string_view text, TextMode mode) {
    while (!text.empty()) {
        const std::size_t plain = plain_run(
            text,
            [](byte_words::Block b) {
                return byte_words::any((b < 0x20) | (b == '"') | (b == '\\') | ((b & 0x80) != 0));
            },
            [](unsigned char c) { return c < 0x20 || c == '"' || c == '\\' || c >= 0x80; });
        out.put(text.substr(0, plain));
        if (plain == text.size())
            break;
        const auto c = static_cast<unsigned char>(text[plain]);
        text.remove_prefix(plain + 1);
        if (c >= 0x80 && mode == TextMode::Utf8)
            out.put(high_byte_utf8(c));
        else
            put_json_escaped(out, c);
    }
}

// A text of the record: as it is, or a raw text converted as it is written.
void put_json_text(RecordWriter& out, std::string_view text, const ExportRecord& r, TextMode mode) {
    if (!r.raw) {
        put_json_string(out, text, mode);
        return;
    }
    out.put('"');
    put_json_line(out, text, r.mode);
    out.put('"');
}

void put_json_description(RecordWriter& out, const ExportRecord& r) {
    out.put('"');
    for (const DescriptionLine& line : r.description_lines) {
        for (std::size_t i = 0; i < line.newlines; ++i)
            out.put("\\n");
        put_json_line(out, line.text, r.mode);
    }
    out.put('"');
}

void put_json_number(RecordWriter& out, const std::optional<std::int64_t>& value) {
    if (value)
        out.put_number(*value);
    else
        out.put("null");
}

// "name": with the comma before every member but the first.
void put_json_key(RecordWriter& out, std::size_t field) {
    if (field != 0)
        out.put(',');
    out.put('"');
    out.put(kRecordFieldNames[field]);
    out.put("\":");
}

// The most the keys of a line take, with their commas and the braces and line end.
std::size_t json_keys_most() {
    std::size_t most = 3;
    for (const std::string_view name : kRecordFieldNames)
        most += name.size() + 4;
    return most;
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
    const std::string* const texts[] = {&r.library,   &r.name,     &r.extension,
                                        &r.type,      &r.uploader, &r.date,
                                        &r.date_text, &r.title,    &r.keywords};
    constexpr std::size_t kIndexed = 5; // the index's texts, before the numbers
    // The commas and the line end, the three numbers, and the texts.
    std::size_t most = kRecordFieldNames.size() + 2 + 3 * kNumberMost + csv_field_most(r.catalog);
    for (const std::string* text : texts)
        most += csv_text_most(*text, r);
    most += r.raw ? description_most(r, 3) : csv_field_most(r.description);
    RecordWriter row(out, most);
    put_csv_field(row, r.catalog);
    row.put(',');
    row.put_number(static_cast<std::int64_t>(r.offset));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        if (i == kIndexed) {
            row.put(',');
            put_optional_csv(row, r.size);
            row.put(',');
            put_optional_csv(row, r.count);
        }
        row.put(',');
        put_csv_text(row, *texts[i], r);
    }
    row.put(',');
    if (r.raw)
        put_csv_description(row, r);
    else
        put_csv_field(row, r.description);
    row.put("\r\n");
}

void append_json_line(std::string& out, const ExportRecord& r, TextMode mode) {
    const std::string* const texts[] = {&r.library,   &r.name,     &r.extension,
                                        &r.type,      &r.uploader, &r.date,
                                        &r.date_text, &r.title,    &r.keywords};
    constexpr std::size_t kIndexed = 5; // the index's texts, before the numbers
    static const std::size_t keys_most = json_keys_most();
    std::size_t most = keys_most + 3 * kNumberMost + json_string_most(r.catalog);
    for (const std::string* text : texts)
        most += json_string_most(*text);
    most += r.raw ? description_most(r, 6) : json_string_most(r.description);
    RecordWriter line(out, most);
    line.put('{');
    std::size_t field = 0;
    put_json_key(line, field++);
    put_json_string(line, r.catalog, mode);
    put_json_key(line, field++);
    line.put_number(static_cast<std::int64_t>(r.offset));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        if (i == kIndexed) {
            put_json_key(line, field++);
            put_json_number(line, r.size);
            put_json_key(line, field++);
            put_json_number(line, r.count);
        }
        put_json_key(line, field++);
        put_json_text(line, *texts[i], r, mode);
    }
    put_json_key(line, field++);
    if (r.raw)
        put_json_description(line, r);
    else
        put_json_string(line, r.description, mode);
    line.put("}\n");
}

} // namespace tarv::catexport
