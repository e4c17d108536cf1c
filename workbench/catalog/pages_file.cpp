#include "workbench/catalog/pages_file.hpp"

#include "platform/text_stream.hpp"

namespace tarv::workbench {

bool write_pages_file(const CatalogPagesSource& source, const std::string& file_name,
                      Reporter& reporter) {
    CatalogPages pages(source, reporter);
    if (!pages.open())
        return false;
    platform::TextWriter out;
    if (!out.open(file_name)) {
        reporter.file_error(file_name, FileVerb::Open);
        return false;
    }
    // Each row is written as it is read: a row holds no line end, so its bytes go out as they
    // are, then CR LF.
    bool written = true;
    const auto write_row = [&](std::string_view row) {
        written = out.write_raw(row) && out.write_raw("\r\n");
        return written;
    };
    while (written && pages.next_rows(write_row)) {
    }
    if (!out.close() || !written) {
        reporter.file_error(file_name, FileVerb::Write);
        return false;
    }
    return true;
}

} // namespace tarv::workbench
