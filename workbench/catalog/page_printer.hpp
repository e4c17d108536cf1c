#pragma once
// Printing one entry page to the printer port.

#include <string>
#include <vector>

#include "common/reporter.hpp"
#include "workbench/catalog/critical_error.hpp"

namespace tarv::workbench {

// Sends the page's lines to the port, then a form feed. A port that cannot be opened is
// reported as "Error opening <port>"; an Abort at the device-error prompt stops the print.
void print_page(const std::vector<std::string>& lines, const std::string& port,
                CriticalError& critical, Reporter& reporter);

} // namespace tarv::workbench
