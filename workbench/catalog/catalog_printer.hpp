#pragma once
// Print: every entry page of the catalog sent to a printer port, with page breaks.
//
// What reaches the port (a text-mode stream, so each "\n" goes out as CR LF):
//   "\r\n"  before every line but the first of a page
//   a line  the page row without its line end and trailing blanks
//   "\r\f"  after the line that fills the page (page length 0 or 1: after every line)
//   "\f"    once after the last entry, when the print ran to its end
// The device-error handler is installed while the print runs (only a write to the port asks
// it); a write that fails asks Abort or Retry, and Abort stops the print at once, without the
// final form feed.

#include <functional>
#include <string>

#include "common/reporter.hpp"
#include "platform/printer.hpp"
#include "workbench/catalog/catalog_pages.hpp"
#include "workbench/catalog/critical_error.hpp"

namespace tarv::workbench {

// The override variables of the ports: TARVEN_LPT1 and so on.

// Writes rows onto pages of a given length and stops after Abort.
class PagedPrinter {
public:
    PagedPrinter(platform::PrinterStream& port, CriticalError& critical, int page_length)
        : port_(port), critical_(critical), page_length_(page_length) {}

    // One row (no line end in it) into the port's buffer, with the line end before it and the
    // page's end after it as the layout above says: the bytes go to the port with the rows after
    // it, when send_when_full() finds the buffer full.
    void add_row(std::string_view row) {
        if (on_page_ != 0)
            port_.put_raw("\r\r\n"); // "\r\n" in text mode
        port_.put_raw(row);
        // A page length of 0 (or less) is reached by every line, as 1 is.
        if (++on_page_ >= page_length_) {
            on_page_ = 0;
            port_.put_raw("\r\f");
        }
    }
    // Sends the rows added when they fill the port's buffer; false once the user answered Abort.
    bool send_when_full() { return !port_.full() || send(); }
    // The same when they fill it several times over.
    bool send_when_overfull() { return !port_.overfull() || send(); }
    // The form feed after the last entry, and what the port still buffers sent to it; false
    // when the user answered Abort.
    bool finish();

private:
    // Sends the buffer; false after Abort, any other answer is cleared so the next fault asks
    // again.
    bool send();

    platform::PrinterStream& port_;
    CriticalError& critical_;
    int page_length_;
    int on_page_ = 0; // lines already on the current page
};

enum class PrintEnd {
    Printed,     // every entry and the final form feed
    Aborted,     // Abort at a device error
    PortFailed,  // the port could not be opened (reported)
    FilesFailed, // the index or the catalog could not be opened (reported)
};

struct PrintJob {
    std::string port;
    int page_length;
    CatalogPagesSource pages;
    CriticalError& critical;
    Reporter& reporter;
    std::function<void()> started; // called once the files are open, before the first entry
};

PrintEnd print_catalog(const PrintJob& job);

} // namespace tarv::workbench
