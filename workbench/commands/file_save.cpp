// File/Save: the entries still in the index written into a new catalog, which takes the
// destination's place; the index is then built again from it. File/Convert saves through it.

#include <optional>

#include "platform/file_identity.hpp"
#include "platform/file_ops.hpp"
#include "platform/file_stamp.hpp"
#include "platform/replacement_file.hpp"
#include "workbench/catalog/catalog_state.hpp"
#include "workbench/catalog/converted_header.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/save_writer.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/commands/save_catalog.hpp"
#include "workbench/dialogs/path_window.hpp"
#include "workbench/session/config_file.hpp"
#include "workbench/session/count_progress.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/status_line.hpp"
#include "workbench/session/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

// The name failures give the new catalog while it is written: the destination with its last
// character replaced by '$' (LIB.CAT gives LIB.CA$). The file itself has no name until it takes
// the destination's place, so it can never be a file of the user's, and a kill leaves nothing.
std::string temporary_name(std::string destination) {
    if (!destination.empty())
        destination.back() = '$';
    return destination;
}

std::string misfit_message(const SaveWriteOutcome& written) {
    const std::string first = written.first_misfit;
    if (written.misfits == 1)
        return "1 entry does not fit the standard layout (" + first + "). Nothing converted.";
    return std::to_string(written.misfits) +
           " entries do not fit the standard layout (first: " + first + "). Nothing converted.";
}

// Writes the new catalog and puts it in the destination's place. False when anything failed
// (reported); the destination is then as it was.
bool write_new_catalog(const EditContext& edit, const std::string& source,
                       const Conversion* convert, Reporter& reporter) {
    const std::string& destination = edit.names.catalog.full_name;
    const std::string temporary = temporary_name(destination);
    // The rename would replace a file the user may not write, as a copy onto it could not.
    if (platform::file_identity(destination) && !platform::may_write(destination)) {
        reporter.file_error(destination, FileVerb::Open);
        return false;
    }
    platform::ReplacementFile file;
    if (file.open(destination) != platform::ReplaceError::None) {
        reporter.file_error(temporary, FileVerb::Open);
        return false;
    }
    ReplacementSink sink(file);
    const SaveJob job{source,
                      edit.names.index.full_name,
                      temporary,
                      edit.catalog.table,
                      convert,
                      reporter,
                      CountProgress(edit.frame),
                      edit.catalog.preamble_end,
                      edit.catalog.identity};
    const SaveWriteOutcome written = write_saved_catalog(job, sink);
    if (written.result == SaveWrite::DoesNotFit)
        reporter.notice(misfit_message(written));
    if (written.result != SaveWrite::Done)
        return false; // the replacement is discarded: nothing was written
    if (file.commit() != platform::ReplaceError::None) {
        reporter.file_error(temporary, FileVerb::Write);
        return false;
    }
    if (edit.settings.same_time == 'Y' && edit.catalog.catalog_time) {
        platform::StampFile saved;
        if (saved.open(destination))
            saved.set_time(*edit.catalog.catalog_time);
    }
    return true;
}

// Builds the index again from the saved catalog; without success no catalog stays loaded: the
// index no longer describes a catalog on disk.
CommandResult rebuild_index(const EditContext& edit, const TemplateTable& table,
                            Reporter& reporter) {
    IndexFile index;
    const IndexBuildOutcome outcome =
        build_index({edit.names, table, index, reporter, CountProgress(edit.frame)});
    index.close();
    CommandResult result;
    result.saved = CommandResult::Saved::Saved;
    if (outcome.result == BuildResult::Done) {
        result.index = CommandResult::Index::Built;
        result.built = outcome;
        return result;
    }
    platform::remove_file(edit.names.index.full_name);
    result.index = CommandResult::Index::Dropped;
    return result;
}

} // namespace

CommandResult save_catalog(const EditContext& edit, const Conversion* convert) {
    LoadedCatalog& catalog = edit.catalog;
    if (!catalog.loaded)
        return CommandResult::Cancelled;
    WorkbenchReporter reporter(edit.frame, &catalog);
    if (!catalog_unchanged(edit.names.catalog, catalog, reporter))
        return CommandResult::Failed;
    const FileSpec source = edit.names.catalog;
    const char same_time = edit.settings.same_time;
    if (path_window(edit.frame, " SAVE CATALOG ", PathMode::Save, edit.names.catalog,
                    edit.settings.same_time) == kit::DialogResult::Escaped)
        return CommandResult::Cancelled;
    StatusLine status(edit.frame);
    status.show_catalog_name(edit.names.catalog.file_name);

    bool written = false;
    {
        const WaitWindow wait(edit.frame.screen, 4, 16, " Saving...\n Please wait.");
        written = write_new_catalog(edit, source.full_name, convert, reporter);
    }
    if (!written) {
        // The index still describes the source: it stays the loaded catalog, and the settings
        // stay as the configuration file has them.
        edit.names.catalog = source;
        edit.settings.same_time = same_time;
        status.show_catalog_name(source.file_name);
        CommandResult failed = CommandResult::Failed;
        failed.entry_count = catalog.entry_total; // the count the writing showed goes
        return failed;
    }
    // Only now does the configuration name the new catalog (and the standard template, which
    // the saved catalog is read with from now on).
    if (convert != nullptr)
        edit.names.template_file = edit.names.conversion_template;
    write_config(edit.names, edit.settings, reporter);
    const TemplateTable& table =
        convert != nullptr ? convert->standard : catalog.template_in_force();
    CommandResult result;
    {
        const WaitWindow wait(edit.frame.screen, 4, 26,
                              "Rebuilding index file.\n      Please wait.");
        result = rebuild_index(edit, table, reporter);
    }
    if (convert != nullptr)
        result.table = convert->standard;
    if (catalog.rejected > 0) {
        result.warning = std::to_string(catalog.rejected) +
                         " rejected entries are not in the saved catalog; see " +
                         edit.names.reject.file_name;
    }
    return result;
}

CommandResult file_save(const EditContext& edit) {
    return save_catalog(edit, nullptr);
}

} // namespace tarv::workbench
