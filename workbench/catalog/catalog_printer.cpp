#include "workbench/catalog/catalog_printer.hpp"

#include "workbench/catalog/file_names.hpp"

namespace tarv::workbench {

bool PagedPrinter::send() {
    port_.flush();
    if (critical_.answer() == PrinterChoice::Abort)
        return false;
    critical_.clear_answer();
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
    // Rows go into the port's buffer as they are read, and the buffer to the port between
    // entries: an entry is read to its end before its rows reach the port (an entry that fills
    // the buffer several times over excepted), so that a read error in it is reported before a
    // device error in its rows is asked, as when an entry was fetched whole and then written.
    // Only the printer stream asks the handler: reads run under it as they would without it.
    job.critical.install();
    bool aborted = false;
    const auto add_row = [&](std::string_view row) {
        printer.add_row(row);
        aborted = !printer.send_when_overfull();
        return !aborted;
    };
    while (!aborted && pages.next_rows(add_row))
        aborted = aborted || !printer.send_when_full();
    // The last rows go out with the form feed: an Abort there stops the print as well.
    const PrintEnd end = aborted || !printer.finish() ? PrintEnd::Aborted : PrintEnd::Printed;
    job.critical.clear_answer();
    job.critical.remove();
    return end;
}

} // namespace tarv::workbench
