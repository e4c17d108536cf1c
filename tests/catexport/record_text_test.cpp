// The records' text made by the word-at-a-time scans (CP437 to UTF-8, CSV quoting, JSON
// escaping, the title and keywords lines) against the same made byte by byte from the rules, on
// random catalogs and random texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "catexport/catalog_pass.hpp"
#include "catexport/export_record.hpp"
#include "catexport/record_formats.hpp"
#include "platform/code_page_437.hpp"
#include "support/standard_entries.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"

namespace tarv::catexport {
namespace {

// --- The rules, byte by byte ---

std::string plain_text(std::string_view text, TextMode mode) {
    // In Bytes mode every byte is copied. In Utf8 mode only bytes below 0x80 are copied, and each
    // other byte is taken as a CP437 code and appended as UTF-8, so one byte may become several.
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (mode == TextMode::Bytes || byte < 0x80)
            out += c;
        else
            platform::append_utf8(out, platform::cp437_to_unicode(byte));
    }
    return out;
}

// A field is quoted only when it holds a comma, quote, CR or LF, and inside the quotes each quote
// is doubled: a"b becomes "a""b", and ab stays ab.
std::string plain_csv_field(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string plain_json_string(std::string_view text, TextMode mode) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || (mode == TextMode::Bytes && byte >= 0x80)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// An absent value gives `none`: an empty CSV cell, or null in JSON.
std::string number_or(const std::optional<std::int64_t>& value, const char* none) {
    return value ? std::to_string(*value) : none;
}

// The column order is catalog, offset, five texts, size, count, then five more texts, and each row
// ends with CRLF.
std::string plain_csv_row(const ExportRecord& r) {
    std::string row = plain_csv_field(r.catalog) + "," + std::to_string(r.offset);
    for (const std::string* text : {&r.library, &r.name, &r.extension, &r.type, &r.uploader})
        row += "," + plain_csv_field(*text);
    row += "," + number_or(r.size, "") + "," + number_or(r.count, "");
    for (const std::string* text : {&r.date, &r.date_text, &r.title, &r.keywords, &r.description})
        row += "," + plain_csv_field(*text);
    return row + "\r\n";
}

// The field names come from kRecordFieldNames by index, so `field` must advance once per value
// written, in the same order as the CSV row. Unlike a CSV row, a JSON line ends with a bare LF.
std::string plain_json_line(const ExportRecord& r, TextMode mode) {
    // Every key but the first gets a leading comma.
    const auto key = [](std::size_t field) {
        return (field == 0 ? "\"" : ",\"") + std::string(kRecordFieldNames[field]) + "\":";
    };
    std::size_t field = 0;
    std::string line = "{" + key(field++) + plain_json_string(r.catalog, mode);
    line += key(field++) + std::to_string(r.offset);
    for (const std::string* text : {&r.library, &r.name, &r.extension, &r.type, &r.uploader})
        line += key(field++) + plain_json_string(*text, mode);
    line += key(field++) + number_or(r.size, "null");
    line += key(field++) + number_or(r.count, "null");
    for (const std::string* text : {&r.date, &r.date_text, &r.title, &r.keywords, &r.description})
        line += key(field++) + plain_json_string(*text, mode);
    return line + "}\n";
}

// A line's label is its text before the first colon, blanks around it cut, in any case.
LabelledLine plain_labelled_line(std::string_view line, std::string& value) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return LabelledLine::None;
    std::string label(line.substr(0, colon));
    // Leading blanks are cut, and a label of blanks only is cut away entirely.
    label.erase(0, label.find_first_not_of(" \t") == std::string::npos
                       ? label.size()
                       : label.find_first_not_of(" \t"));
    // On an empty label find_last_not_of gives npos, and npos + 1 wraps to 0, so the erase leaves
    // it empty.
    label.erase(label.find_last_not_of(" \t") + 1);
    for (char& c : label)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Near misses fall out here: "Titles: " gives the label "titles", and " : Title: " gives an
    // empty label, so both count as unlabelled.
    if (label != "title" && label != "keywords")
        return LabelledLine::None;
    // The value is the text after that first colon, trimmed of blanks at both ends: "  Title   :
    // x  " gives Title with the value "x".
    std::string rest(line.substr(colon + 1));
    const std::size_t first = rest.find_first_not_of(" \t");
    value = first == std::string::npos
                ? ""
                : rest.substr(first, rest.find_last_not_of(" \t") - first + 1);
    return label == "title" ? LabelledLine::Title : LabelledLine::Keywords;
}

// --- Random text ---

// Bytes that matter to one scan or another, and runs of plain letters between them.
std::string random_text(std::mt19937& random, std::size_t max_size) {
    // The NUL is appended separately because building a std::string from a literal would stop at
    // it.
    static const std::string kSpecial =
        std::string(",\"\\\r\n\t :\x1a\x01\x7f\x80\x82\xc4\xff") + std::string(1, '\0');
    std::uniform_int_distribution<std::size_t> size_of(0, max_size);
    std::uniform_int_distribution<int> percent(0, 99);
    const std::size_t size = size_of(random);
    std::string text;
    while (text.size() < size) {
        const int what = percent(random);
        // About 15% of the picks are special bytes, 5% are any byte (percent * 255 / 99 spans 0 to
        // 255), and the remaining 80% are lowercase letters.
        if (what < 15)
            text += kSpecial[static_cast<std::size_t>(percent(random)) % kSpecial.size()];
        else if (what < 20)
            text += static_cast<char>(percent(random) * 255 / 99);
        else
            text += static_cast<char>('a' + percent(random) % 26);
    }
    return text;
}

// Lines after a header: title and keywords lines in their spellings and near misses, quotes,
// commas, CP437 bytes, tabs, blanks at the ends, lines of thousands of characters.
std::string random_body_line(std::mt19937& random) {
    // Real spellings of the labels mixed with near misses and unlabelled starts, so both
    // plain_labelled_line and labelled_line see each kind of line.
    static const char* const kStarts[] = {
        "  Title   : ",  "TITLE:", "  keywords\t:", "Keywords : ", "Titles: ", "Title x: ",
        "  Key words: ", "title",  " : Title: ",    "\tTiTlE:",    "",         "   ",
    };
    std::uniform_int_distribution<int> percent(0, 99);
    std::string line = kStarts[static_cast<std::size_t>(percent(random)) % std::size(kStarts)];
    // About one line in twenty may run to 3000 bytes of text, long enough to pass through many
    // eight-byte steps of the word-at-a-time scans.
    line += random_text(random, percent(random) < 5 ? 3000 : 60);
    if (percent(random) < 20)
        line += "  \t ";
    // A line end or a Ctrl-Z inside a line would end it, or the text: only the catalog's own
    // ends stand between lines.
    for (char& c : line) {
        if (c == '\r' || c == '\n' || c == '\x1a')
            c = '"';
    }
    return line;
}

std::string random_catalog_with_texts(std::mt19937& random, int entries) {
    // CRLF is listed twice, so it is picked about two times in five.
    static const char* const kEnds[] = {"\r\n", "\n", "\r", "\r\r\n", "\r\n"};
    std::uniform_int_distribution<int> percent(0, 99);
    std::string catalog;
    for (int i = 0; i < entries; ++i) {
        const std::string end = kEnds[static_cast<std::size_t>(percent(random)) % std::size(kEnds)];
        std::vector<std::string> body;
        const int lines = percent(random) % 8;
        for (int line = 0; line < lines; ++line)
            body.push_back(random_body_line(random));
        // About half the names carry bytes above 0x7f, so the two text modes give different
        // records.
        catalog += test::entry_text(
            {.uploader = "7123" + std::to_string(i % 10) + ",567",
             .name = percent(random) < 50 ? "\x82T\xc4OL.ZIP/Bin" : "TOOLS.ZIP/Bin"},
            body, end);
    }
    // About 30% of catalogs end in a Ctrl-Z, and about 35% (half of the rest) end in a last line
    // with no line end.
    if (percent(random) < 30)
        catalog += "\x1a";
    else if (percent(random) < 50)
        catalog += "  last line without an end, \"quoted\"";
    return catalog;
}

class RecordTextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test::load_standard_template(table)); }

    // The title, keywords and description of an entry's lines, by the rules.
    static void plain_labelled_texts(const EntryLines& entry, TextMode mode, ExportRecord& want) {
        want.title.clear();
        want.keywords.clear();
        std::string description;
        std::vector<std::string> kept;
        for (std::size_t i = 0; i < entry.line_count(); ++i) {
            std::string value;
            switch (plain_labelled_line(entry.line(i), value)) {
            case LabelledLine::Title:
                if (!value.empty())
                    want.title += (want.title.empty() ? "" : " ") + plain_text(value, mode);
                continue;
            case LabelledLine::Keywords:
                if (!value.empty())
                    want.keywords += (want.keywords.empty() ? "" : " ") + plain_text(value, mode);
                continue;
            case LabelledLine::None:
                break;
            }
            std::string line(entry.line(i));
            line.erase(line.find_last_not_of(" \t") + 1);
            kept.push_back(plain_text(line, mode));
        }
        while (!kept.empty() && kept.back().empty())
            kept.pop_back();
        std::size_t first = 0;
        while (first < kept.size() && kept[first].empty())
            ++first;
        for (std::size_t i = first; i < kept.size(); ++i)
            description += (i == first ? "" : "\n") + kept[i];
        want.description = description;
    }

    // Each entry of the catalog at `path` handed to `on_entry`, as one pass over it reads them.
    void for_each_entry(const std::string& path, const std::function<void(EntryLines&)>& on_entry) {
        platform::TextReader reader;
        ASSERT_TRUE(reader.open(path));
        PassCounts counts;
        ASSERT_EQ(run_catalog_pass(reader, table, on_entry, counts), PassResult::Done);
    }

    TemplateTable table;
    test::TempDir dir;
};

// Every entry of random catalogs, in both text modes: its texts and its CSV and JSON are those
// the rules give byte by byte.
TEST_F(RecordTextTest, RecordsOfRandomCatalogsFollowTheRules) {
    std::mt19937 random(20261217);
    const std::string path = dir / "R.CAT";
    std::int64_t checked = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        test::write_file(path, random_catalog_with_texts(random, 30));
        for (const TextMode mode : {TextMode::Utf8, TextMode::Bytes}) {
            for_each_entry(path, [&](EntryLines& entry) {
                ExportRecord record;
                // The catalog name holds a comma, a quote and a high byte, so the catalog field is
                // both quoted in CSV and escaped in JSON.
                record.catalog = "C,\"\x82\".CAT";
                ASSERT_TRUE(make_record(table, entry, mode, record));
                // The copy keeps the fields that make_record set, so only the three texts are
                // remade by the rules.
                ExportRecord want = record;
                plain_labelled_texts(entry, mode, want);
                EXPECT_EQ(record.title, want.title);
                EXPECT_EQ(record.keywords, want.keywords);
                EXPECT_EQ(record.description, want.description);
                std::string csv;
                append_csv_row(csv, record);
                EXPECT_EQ(csv, plain_csv_row(record));
                std::string json;
                append_json_line(json, record, mode);
                EXPECT_EQ(json, plain_json_line(record, mode));
                ++checked;
            });
        }
    }
    // Makes sure the random catalogs gave enough entries for the comparisons above to mean
    // something.
    EXPECT_GT(checked, 1000);
}

// A raw record (its texts converted, and its description made from its lines, as they are
// written) gives the bytes of the record whose texts are made first, on the entries of random
// messy catalogs in both text modes.
TEST_F(RecordTextTest, RawRecordsWrittenEqualThoseMadeFirst) {
    std::mt19937 random(1217);
    const std::string path = dir / "L.CAT";
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        test::write_file(path, random_catalog_with_texts(random, 30));
        for (const TextMode mode : {TextMode::Utf8, TextMode::Bytes}) {
            // Index 0 gathers CSV and index 1 JSON, across every entry of the catalog, and the two
            // forms are compared once the pass ends.
            std::string from_text[2];
            std::string from_raw[2];
            for_each_entry(path, [&](EntryLines& entry) {
                ExportRecord record;
                record.catalog = "C.CAT";
                for (const RecordForm form : {RecordForm::Text, RecordForm::Raw}) {
                    ASSERT_TRUE(make_record(table, entry, mode, record, form));
                    std::string* out = form == RecordForm::Text ? from_text : from_raw;
                    append_csv_row(out[0], record);
                    append_json_line(out[1], record, mode);
                }
            });
            EXPECT_EQ(from_raw[0], from_text[0]);
            EXPECT_EQ(from_raw[1], from_text[1]);
        }
    }
}

// Texts that take the most room in every field at once: every byte doubled in CSV, every byte
// six in JSON.
TEST_F(RecordTextTest, TextsThatTakeTheMostRoom) {
    // Each case makes every field as large as it can get: 1000 quotes become a CSV field of 2002
    // bytes, and each 0x01 byte, or each 0xff byte in Bytes mode, becomes six bytes in JSON. The
    // empty text covers the smallest case.
    for (const std::string& worst :
         {std::string(1000, '"'), std::string(1000, '\x01'), std::string(1000, '\xff'),
          std::string(1, '"'), std::string(7, '\x1f'), std::string()}) {
        SCOPED_TRACE(worst.size());
        ExportRecord record;
        for (std::string* text : {&record.catalog, &record.library, &record.name, &record.extension,
                                  &record.type, &record.uploader, &record.date, &record.date_text,
                                  &record.title, &record.keywords, &record.description})
            *text = worst;
        // INT64_MIN gives the longest decimal, sign included, alongside the largest count and a
        // large offset.
        record.offset = UINT64_MAX / 2;
        record.size = INT64_MIN;
        record.count = INT64_MAX;
        // The "before" prefix checks that rows are appended after what the string already holds,
        // without changing it.
        std::string csv = "before";
        append_csv_row(csv, record);
        EXPECT_EQ(csv, "before" + plain_csv_row(record));
        for (const TextMode mode : {TextMode::Utf8, TextMode::Bytes}) {
            std::string json = "before";
            append_json_line(json, record, mode);
            EXPECT_EQ(json, "before" + plain_json_line(record, mode));
        }
    }
}

// Random texts of every length around the eight-byte steps, in every field.
TEST_F(RecordTextTest, RandomTextsFollowTheRules) {
    std::mt19937 random(1712);
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        // The first 2000 rounds use texts of up to 40 bytes, to try each length near the
        // eight-byte steps, and the rest use texts of up to 400 bytes.
        const std::string raw = random_text(random, round < 2000 ? 40 : 400);
        for (const TextMode mode : {TextMode::Utf8, TextMode::Bytes}) {
            std::string converted = "kept ";
            append_text(converted, raw, mode);
            ASSERT_EQ(converted, "kept " + plain_text(raw, mode));
            for (const std::string& line : {raw, random_body_line(random)}) {
                std::string value;
                std::string_view fast_value;
                const LabelledLine kind = labelled_line(line, fast_value);
                ASSERT_EQ(kind, plain_labelled_line(line, value));
                // The value is compared only for labelled lines, since plain_labelled_line sets it
                // for those alone.
                if (kind != LabelledLine::None) {
                    ASSERT_EQ(fast_value, value);
                }
            }
            ExportRecord record;
            record.catalog = raw;
            record.name = raw.substr(0, raw.size() / 2);
            // The description holds text that is already converted, so it is run through both
            // writers a second time.
            record.description = converted;
            record.size = round;
            std::string csv;
            append_csv_row(csv, record);
            ASSERT_EQ(csv, plain_csv_row(record));
            std::string json;
            append_json_line(json, record, mode);
            ASSERT_EQ(json, plain_json_line(record, mode));
        }
    }
}

} // namespace
} // namespace tarv::catexport
