#include "workbench/catalog/pages_file.hpp"

#include "platform/text_stream.hpp"

namespace tarv::workbench {

namespace {

// The rows gathered before they are written.
constexpr std::size_t kRowsSent = std::size_t{256} << 10;

} // namespace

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
    // Rows are gathered as they are read, each as it is (a row holds no line end) and CR LF,
    // and go to the file between entries, a few hundred KiB at a time (an entry that fills
    // that several times over is written as it is read).
    std::string rows;
    rows.reserve(kRowsSent + kRowsSent / 2);
    bool written = true;
    const auto send = [&](std::size_t at_least) {
        if (rows.size() >= at_least) {
            written = out.write_raw(rows);
            rows.clear();
        }
        return written;
    };
    const auto add_row = [&](std::string_view row) {
        rows.append(row);
        rows.append("\r\n");
        return send(4 * kRowsSent);
    };
    while (written && pages.next_rows(add_row))
        send(kRowsSent);
    if (written)
        send(0);
    if (!out.close() || !written) {
        reporter.file_error(file_name, FileVerb::Write);
        return false;
    }
    return true;
}

} // namespace tarv::workbench
