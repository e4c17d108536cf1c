/*
 * Sends shared code's failures to the workbench screen: file errors and file messages go to the
 * red file-error window, and notices go to the error pop-up.
 */
#include "workbench/session/workbench_reporter.hpp"

#include "common/file_error.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/status_line.hpp"

namespace tarv::workbench {

void WorkbenchReporter::file_error(std::string_view file_name, FileVerb verb) {
    show_file_error(frame_.screen, file_error_message(file_name, verb));
}

void WorkbenchReporter::file_message(std::string_view message) {
    show_file_error(frame_.screen, message);
}

void WorkbenchReporter::notice(std::string_view message) {
    error_popup(frame_.screen, message);
}

void WorkbenchReporter::catalog_given_up() {
    // A template failure marks the catalog unloaded with no entries, blanks its name and shows
    // zero on the status line. A reporter built without a catalog does nothing here.
    if (catalog_ == nullptr)
        return;
    catalog_->loaded = false;
    catalog_->entry_count = 0;
    StatusLine status(frame_);
    status.clear_catalog_name();
    status.show_entry_count(0);
}

} // namespace tarv::workbench
