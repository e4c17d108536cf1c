/*
 * Lets the user pick a template file, saves that choice in the configuration, and then reads the
 * template into the loaded catalog's table. A configuration that cannot be written is reported but
 * does not stop the read. A template that cannot be opened is reported and returns Failed.
 */
#include "common/template_reader.hpp"
#include "workbench/commands.hpp"
#include "workbench/config_file.hpp"
#include "workbench/path_window.hpp"
#include "workbench/workbench_reporter.hpp"

namespace tarv::workbench {

CommandResult file_template(const EditContext& edit) {
    Frame& frame = edit.frame;
    FileNames& names = edit.names;
    LoadedCatalog& catalog = edit.catalog;
    if (template_path_window(frame, names.template_file) == kit::DialogResult::Escaped)
        return CommandResult::Cancelled;
    WorkbenchReporter reporter(frame, &catalog);
    // The configuration is written before the template is opened, so the chosen name is saved even
    // when the template then fails to open or read.
    write_config(names, edit.settings, reporter);
    platform::TextReader stream;
    if (!stream.open(names.template_file.full_name)) {
        reporter.file_error(names.template_file.full_name, FileVerb::Open);
        return CommandResult::Failed;
    }
    // A faulty template gives up the loaded catalog (through the reporter).
    if (read_template(stream, names.template_file.full_name, catalog.table, reporter) != 0)
        return CommandResult::Failed;
    return CommandResult::Done;
}

} // namespace tarv::workbench
