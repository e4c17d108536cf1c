// File/Convert: the catalog saved with every entry's header lines in the standard layout, read
// from then on with the standard template.

#include <string>

#include "common/template_reader.hpp"
#include "platform/text_stream.hpp"
#include "workbench/catalog/converted_header.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/commands/save_catalog.hpp"
#include "workbench/session/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

bool read_standard_template(const EditContext& edit, TemplateTable& table, Reporter& reporter) {
    const std::string& name = edit.names.conversion_template.full_name;
    platform::TextReader stream;
    if (!stream.open(name)) {
        reporter.file_error(name, FileVerb::Open);
        return false;
    }
    return read_template(stream, name, table, reporter) == TemplateRead::Complete;
}

} // namespace

CommandResult file_convert(const EditContext& edit) {
    if (!edit.catalog.loaded)
        return CommandResult::Cancelled;
    // The catalog is still in the old layout: its entries are found with the template in force
    // while it is written; the standard template takes over once it is saved. A standard
    // template that cannot be read leaves the loaded catalog and its changes as they are.
    Conversion conversion;
    WorkbenchReporter reporter(edit.frame, nullptr);
    if (!read_standard_template(edit, conversion.standard, reporter))
        return CommandResult::Failed;
    conversion.layout = sorted_layout(conversion.standard);
    return save_catalog(edit, &conversion);
}

} // namespace tarv::workbench
