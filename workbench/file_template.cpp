#include "common/template_reader.hpp"
#include "workbench/commands.hpp"
#include "workbench/config_file.hpp"
#include "workbench/path_window.hpp"
#include "workbench/workbench_reporter.hpp"

namespace tarv::workbench {

void file_template(Workbench& wb) {
    wb.template_mode = true;
    const int result = template_path_window(wb);
    wb.template_mode = false;
    if (result == kEscape)
        return;
    WorkbenchReporter reporter(wb);
    write_config(wb.names, wb.settings, reporter);
    platform::TextReader stream;
    if (!stream.open(wb.names.template_file.full_name)) {
        reporter.file_error(wb.names.template_file.full_name, "open");
        return;
    }
    // A faulty template gives up the loaded catalog (through the reporter).
    read_template(stream, wb.names.template_file.full_name, wb.table, reporter);
}

} // namespace tarv::workbench
