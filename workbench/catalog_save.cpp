// Save and Convert: the entries still in the index written into a new catalog, which takes the
// destination's place; the index is then built again from it.

#include <optional>

#include "common/template_reader.hpp"
#include "platform/file_ops.hpp"
#include "platform/file_stamp.hpp"
#include "platform/name_resolver.hpp"
#include "workbench/commands.hpp"
#include "workbench/config_file.hpp"
#include "workbench/converted_header.hpp"
#include "workbench/count_progress.hpp"
#include "workbench/file_copier.hpp"
#include "workbench/file_sink.hpp"
#include "workbench/index_builder.hpp"
#include "workbench/path_window.hpp"
#include "workbench/save_writer.hpp"
#include "workbench/screen_services.hpp"
#include "workbench/status_line.hpp"
#include "workbench/temporary_catalog.hpp"
#include "workbench/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

// Writes the new catalog under the temporary name and puts it in the destination's place.
// False when anything failed (reported); the destination is then as it was.
bool write_new_catalog(const EditContext& edit, const std::string& source,
                       const std::string& temporary, const HeaderLayout* convert,
                       Reporter& reporter) {
    const std::string& destination = edit.names.catalog.full_name;
    FileSink sink;
    platform::ScratchGuard guard;
    guard.arm(platform::resolve_name(temporary));
    if (!sink.open(temporary)) {
        reporter.file_error(temporary, FileVerb::Open);
        return false;
    }
    edit.catalog.entry_count = 0;
    const SaveJob job{source,
                      edit.names.index.full_name,
                      temporary,
                      edit.catalog.table,
                      convert,
                      reporter,
                      CountProgress(edit.frame, edit.catalog)};
    const SaveWriteOutcome written = write_saved_catalog(job, sink);
    if (written.result != SaveWrite::Done)
        return false; // the guard removes the temporary catalog
    if (!sink.finish()) {
        reporter.file_error(temporary, FileVerb::Write);
        return false;
    }
    // From here on the temporary catalog is kept: it is the only complete copy if the
    // destination cannot take its place.
    guard.dismiss();
    if (!put_in_place(temporary, destination, reporter))
        fatal_error_exit(edit.frame.screen, "Unable to continue due to previous error.");
    if (edit.settings.same_time == 'Y' && edit.catalog.catalog_time) {
        platform::StampFile saved;
        if (saved.open(destination))
            saved.set_time(*edit.catalog.catalog_time);
    }
    return true;
}

// No catalog stays loaded: the index no longer describes a catalog on disk.
void give_up_catalog(const EditContext& edit) {
    platform::remove_file(edit.names.index.full_name);
    edit.catalog.entry_count = 0;
    edit.catalog.loaded = false;
    StatusLine status(edit.frame);
    status.clear_catalog_name();
    status.show_entry_count(0);
}

// Builds the index again from the saved catalog; without success no catalog stays loaded.
void rebuild_index(const EditContext& edit, Reporter& reporter) {
    LoadedCatalog& catalog = edit.catalog;
    IndexRecord index;
    const IndexBuildOutcome outcome = build_index(
        {edit.names, catalog.table, index, reporter, CountProgress(edit.frame, catalog)});
    index.close();
    if (outcome.result == kBuildDone) {
        catalog.entry_total = outcome.entries;
        catalog.catalog_time = outcome.catalog_time;
        return;
    }
    give_up_catalog(edit);
}

bool read_standard_template(const EditContext& edit, Reporter& reporter) {
    const std::string& name = edit.names.conversion_template.full_name;
    platform::TextReader stream;
    if (!stream.open(name)) {
        reporter.file_error(name, FileVerb::Open);
        return false;
    }
    return read_template(stream, name, edit.catalog.table, reporter) == 0;
}

// Save, plain or converting. Done when the new catalog is in place (even when the index could
// not be built again from it).
CommandResult save(const EditContext& edit, const HeaderLayout* convert) {
    if (!edit.catalog.loaded)
        return CommandResult::Cancelled;
    const FileSpec source = edit.names.catalog;
    if (path_window(edit.frame, " SAVE CATALOG ", PathMode::Save, edit.names.catalog,
                    edit.settings.same_time) == kit::DialogResult::Escaped)
        return CommandResult::Cancelled;
    const std::string temporary =
        temporary_catalog_name(source.full_name, edit.names.catalog.full_name);
    StatusLine status(edit.frame);
    status.show_catalog_name(edit.names.catalog.file_name);
    WorkbenchReporter reporter(edit.frame, &edit.catalog);
    write_config(edit.names, edit.settings, reporter);

    bool written = false;
    {
        const WaitWindow wait(edit.frame.screen, 4, 16, " Saving...\n Please wait.");
        written = write_new_catalog(edit, source.full_name, temporary, convert, reporter);
    }
    if (!written) {
        // The index still describes the source: it stays the loaded catalog.
        edit.names.catalog = source;
        edit.catalog.entry_count = edit.catalog.entry_total;
        status.show_catalog_name(source.file_name);
        status.show_entry_count(edit.catalog.entry_count);
        return CommandResult::Failed;
    }
    edit.catalog.saved = true;
    const WaitWindow wait(edit.frame.screen, 4, 26, "Rebuilding index file.\n      Please wait.");
    if (convert != nullptr) {
        edit.names.template_file = edit.names.conversion_template;
        if (!read_standard_template(edit, reporter)) {
            give_up_catalog(edit);
            return CommandResult::Done;
        }
    }
    rebuild_index(edit, reporter);
    return CommandResult::Done;
}

} // namespace

CommandResult file_save(const EditContext& edit) {
    return save(edit, nullptr);
}

CommandResult file_convert(const EditContext& edit) {
    LoadedCatalog& catalog = edit.catalog;
    if (!catalog.loaded)
        return CommandResult::Cancelled;
    const TemplateTable before = catalog.table;
    WorkbenchReporter reporter(edit.frame, &catalog);
    if (!read_standard_template(edit, reporter))
        return CommandResult::Failed;
    const HeaderLayout layout = sorted_layout(catalog.table);
    // The catalog is still in the old layout: its entries are found with the old markers.
    catalog.table.markers = before.markers;
    const CommandResult saved = save(edit, &layout);
    if (saved != CommandResult::Done) {
        // Nothing was converted: the template in force stays the one before.
        catalog.table = before;
        return saved;
    }
    write_config(edit.names, edit.settings, reporter);
    return saved;
}

} // namespace tarv::workbench
