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
    bool written = true;
    while (written && pages.next()) {
        for (const std::string& row : pages.lines()) {
            if (!out.write(row) || !out.write("\n")) {
                written = false;
                break;
            }
        }
    }
    if (!out.close() || !written) {
        reporter.file_error(file_name, FileVerb::Write);
        return false;
    }
    return true;
}

} // namespace tarv::workbench
