#include "pullgen/download_list.hpp"

#include "common/entry_scanner.hpp"
#include "common/text.hpp"

namespace tarv::pullgen {

void append_download_line(std::string& out, const DownloadFields& fields) {
    out += ';';
    out += fields.library;
    out += ';';
    out += fields.file_name;
    out += fields.bracketed_id;
    out += ';';
    out += fields.file_name;
    out += ';';
    out += fields.size;
    out += '\n';
}

namespace {

// Processes one complete entry; false when its line could not be written.
bool take_entry(const EntryScanner& scanner, const TemplateTable& table,
                platform::ReplacementFile& list, ConversionCounts& counts, std::string& line) {
    ++counts.found;
    const DownloadFields fields = process_download_entry(table, scanner.line1(), scanner.line2());
    if (fields.rejected) {
        ++counts.rejected;
        return true;
    }
    line.clear();
    append_download_line(line, fields);
    if (!list.write(line))
        return false;
    ++counts.written;
    return true;
}

} // namespace

ConversionResult convert_catalog(platform::TextReader& catalog, platform::ReplacementFile& list,
                                 const TemplateTable& table, ConversionCounts& counts) {
    counts = {};
    EntryScanner scanner(table);
    std::string line;
    platform::TextLine read;
    for (;;) {
        const platform::ReadStatus status = catalog.read_line(read, kCatalogLineMax);
        if (status == platform::ReadStatus::Error)
            return ConversionResult::ReadFailed;
        if (status == platform::ReadStatus::End)
            break;
        if (scanner.feed(clean_line(read.text), read.start) &&
            !take_entry(scanner, table, list, counts, line))
            return ConversionResult::WriteFailed;
    }
    if (scanner.finish() && !take_entry(scanner, table, list, counts, line))
        return ConversionResult::WriteFailed;
    return ConversionResult::Done;
}

} // namespace tarv::pullgen
