#include "workbench/catalog/catalog_printer.hpp"

#include "workbench/catalog/file_names.hpp"

namespace tarv::workbench {

bool PagedPrinter::put(std::string_view text) {
    port_.write(text);
    if (critical_.answer() == PrinterChoice::Abort)
        return false;
    critical_.clear_answer();
    return true;
}

bool PagedPrinter::write_rows(const std::vector<std::string>& rows) {
    for (const std::string& row : rows) {
        if (on_page_ != 0 && !put("\r\n"))
            return false;
        if (!put(row))
            return false;
        // A page length of 0 (or less) is reached by every line, as 1 is.
        if (++on_page_ >= page_length_) {
            on_page_ = 0;
            if (!put("\r\f"))
                return false;
        }
    }
    return true;
}

bool PagedPrinter::finish() {
    port_.write("\f");
    port_.flush();
    return critical_.answer() != PrinterChoice::Abort;
}

PrintEnd print_catalog(const PrintJob& job) {
    platform::PrinterStream port;
    if (!port.open(job.port, kPortOverridePrefix)) {
        job.reporter.file_error(job.port, FileVerb::Open);
        return PrintEnd::PortFailed;
    }
    CatalogPages pages(job.pages, job.reporter);
    if (!pages.open())
        return PrintEnd::FilesFailed;
    if (job.started)
        job.started();
    PagedPrinter printer(port, job.critical, job.page_length);
    PrintEnd end = PrintEnd::Printed;
    for (;;) {
        // Files are read under the system's own handling of device errors.
        job.critical.remove();
        const bool entry = pages.next();
        // The closing form feed is a write to the device as the rows are: its fault is asked.
        job.critical.install();
        if (!entry) {
            // The last rows go out with the form feed: an Abort there stops the print as well.
            if (!printer.finish())
                end = PrintEnd::Aborted;
            break;
        }
        if (!printer.write_rows(pages.lines())) {
            end = PrintEnd::Aborted;
            break;
        }
    }
    job.critical.clear_answer();
    job.critical.remove();
    return end;
}

} // namespace tarv::workbench
