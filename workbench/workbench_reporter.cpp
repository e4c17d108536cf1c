/*
 * Routes shared-code failures to the workbench's screen helpers.
 */
#include "workbench/workbench_reporter.hpp"

#include "workbench/screen_services.hpp"

namespace tarv::workbench {

void WorkbenchReporter::file_error(std::string_view file_name, std::string_view verb) {
    show_file_error(wb_, file_name, verb);
}

void WorkbenchReporter::notice(std::string_view message) { error_popup(wb_, message); }

// Resets the loaded flag and count and clears the catalog name shown.
void WorkbenchReporter::catalog_given_up() {
    wb_.loaded = false;
    wb_.entry_count = 0;
    clear_catalog_name(wb_);
    show_entry_count(wb_);
}

} // namespace tarv::workbench
