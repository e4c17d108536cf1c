#include <utility>

#include "common/file_error.hpp"
#include "common/template_reader.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/dialogs/path_window.hpp"
#include "workbench/session/config_file.hpp"
#include "workbench/session/workbench_reporter.hpp"

namespace tarv::workbench {

CommandResult file_template(const EditContext& edit) {
    Frame& frame = edit.frame;
    FileNames& names = edit.names;
    const FileSpec before = names.template_file;
    if (template_path_window(frame, names.template_file) == kit::DialogResult::Escaped)
        return CommandResult::Cancelled;
    // The template is read into a table of its own: one that cannot be read leaves the template
    // in force, the loaded catalog and the configuration as they were.
    WorkbenchReporter reporter(frame, nullptr);
    platform::TextReader stream;
    TemplateTable table;
    switch (stream.open_regular(names.template_file.full_name)) {
    case platform::TextReader::OpenResult::Opened:
        break;
    case platform::TextReader::OpenResult::Failed:
        reporter.file_error(names.template_file.full_name, FileVerb::Open);
        names.template_file = before;
        return CommandResult::Failed;
    case platform::TextReader::OpenResult::NotRegular:
        // A FIFO would hold the workbench at its open, waiting for a writer.
        reporter.file_message(not_regular_file_message(names.template_file.full_name));
        names.template_file = before;
        return CommandResult::Failed;
    }
    if (read_template(stream, names.template_file.full_name, table, reporter) !=
        TemplateRead::Complete) {
        names.template_file = before;
        return CommandResult::Failed;
    }
    write_config(names, edit.settings, reporter);
    CommandResult result;
    result.table = std::move(table);
    return result;
}

} // namespace tarv::workbench
