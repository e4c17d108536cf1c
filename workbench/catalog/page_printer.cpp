#include "workbench/catalog/page_printer.hpp"

#include "common/text.hpp"
#include "platform/printer.hpp"
#include "workbench/catalog/file_names.hpp"

namespace tarv::workbench {

namespace {

// Writes and tells whether printing goes on: not after the user chose Abort.
bool write_on(platform::PrinterStream& printer, std::string_view text, CriticalError& critical) {
    printer.write(text);
    return critical.answer() != PrinterChoice::Abort;
}

} // namespace

void print_page(const std::vector<std::string>& lines, const std::string& port,
                CriticalError& critical, Reporter& reporter) {
    critical.install();
    platform::PrinterStream printer;
    if (!printer.open(port, kPortOverridePrefix)) {
        reporter.notice("Error opening " + port);
        critical.remove();
        return;
    }
    bool going_on = true;
    for (std::size_t i = 0; going_on && i < lines.size(); ++i) {
        // Rows are separated by "\r\n" written in text mode, so the device receives CR CR LF.
        if (i > 0)
            going_on = write_on(printer, "\r\n", critical);
        if (going_on)
            going_on = write_on(printer, clean_line(lines[i]), critical);
    }
    if (going_on) {
        printer.write("\f");
        printer.flush(); // while the handler is installed: its fault is asked as any write's
    }
    critical.clear_answer();
    critical.remove();
}

} // namespace tarv::workbench
