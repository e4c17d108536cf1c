#include "pullgen/download_list.hpp"

#include <cstring>

#include "common/entry_scanner.hpp"
#include "common/text.hpp"

namespace tarv::pullgen {

namespace {

char* put(char* at, std::string_view text) {
    // An empty view may have no data at all: nothing to copy then.
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

char* put_file_name(char* at, const DownloadFields& fields) {
    at = put(at, fields.name);
    if (fields.has_dot) {
        *at++ = '.';
        at = put(at, fields.extension);
    }
    return at;
}

// Processes one complete entry; false when its line could not be written.
bool take_entry(const EntryScanner& scanner, const TemplateTable& table,
                platform::ReplacementFile& list, ConversionCounts& counts, std::string& buffer) {
    ++counts.found;
    const DownloadFields fields = process_download_entry(table, scanner.line1(), scanner.line2());
    if (fields.rejected) {
        ++counts.rejected;
        return true;
    }
    if (!list.write_raw(format_download_line(buffer, fields)))
        return false;
    ++counts.written;
    return true;
}

} // namespace

std::string_view format_download_line(std::string& buffer, const DownloadFields& fields) {
    const std::size_t file_name =
        fields.name.size() + (fields.has_dot ? 1 + fields.extension.size() : 0);
    const std::size_t id = fields.id.empty() ? 0 : fields.id.size() + 2;
    // Four semicolons and the line end besides the texts.
    const std::size_t length = fields.library.size() + 2 * file_name + id + fields.size.size() + 6;
    if (buffer.size() < length)
        buffer.resize(length);
    char* const start = buffer.data();
    char* at = start;
    *at++ = ';';
    at = put(at, fields.library);
    *at++ = ';';
    at = put_file_name(at, fields);
    if (!fields.id.empty()) {
        *at++ = '[';
        at = put(at, fields.id);
        *at++ = ']';
    }
    *at++ = ';';
    at = put_file_name(at, fields);
    *at++ = ';';
    at = put(at, fields.size);
    *at++ = '\r';
    *at = '\n';
    return {start, length};
}

ConversionResult convert_catalog(platform::TextReader& catalog, platform::ReplacementFile& list,
                                 const TemplateTable& table, ConversionCounts& counts) {
    counts = {};
    EntryScanner scanner(table);
    std::string buffer; // the download line of an entry
    platform::TextLine read;
    for (;;) {
        const platform::ReadStatus status = read_scanned_line(catalog, scanner, read);
        if (status == platform::ReadStatus::Error)
            return ConversionResult::ReadFailed;
        if (status == platform::ReadStatus::End)
            break;
        if (scanner.feed(clean_line(read.text), read.start) &&
            !take_entry(scanner, table, list, counts, buffer))
            return ConversionResult::WriteFailed;
    }
    if (scanner.finish() && !take_entry(scanner, table, list, counts, buffer))
        return ConversionResult::WriteFailed;
    return ConversionResult::Done;
}

} // namespace tarv::pullgen
