#include <string>

#include "common/end_mark.hpp"
#include "platform/directory_lock.hpp"
#include "platform/file_ops.hpp"
#include "platform/name_resolver.hpp"
#include "workbench/catalog/catalog_state.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/dialogs/path_window.hpp"
#include "workbench/session/config_file.hpp"
#include "workbench/session/count_progress.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/status_line.hpp"
#include "workbench/session/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

std::string index_in_use_message(const FileSpec& index) {
    return index.file_name + " is in use by another TARVEN. Leave that one first.";
}

} // namespace

CommandResult file_open(const EditContext& edit) {
    Frame& frame = edit.frame;
    FileNames& names = edit.names;
    const Settings& settings = edit.settings;
    LoadedCatalog& catalog = edit.catalog;
    char same_time = settings.same_time; // not asked when opening
    if (path_window(frame, " OPEN CATALOG ", PathMode::Open, names.catalog, same_time) ==
        kit::DialogResult::Escaped)
        return CommandResult::Cancelled;
    // Two workbenches that keep their index in one directory would each read its catalog by
    // the other's index: the second is told so before it writes anything.
    if (catalog.index_lock.take(platform::resolve_name(names.index.path)) ==
        platform::DirectoryLock::Take::Held) {
        error_popup(frame.screen, index_in_use_message(names.index));
        return CommandResult::Failed;
    }
    // The catalog loaded so far stays loaded until another one is scanned; the status line
    // follows the scan.
    StatusLine(frame).clear_catalog_name();
    WorkbenchReporter reporter(frame, &catalog);
    // A configuration that cannot be written has been reported; the catalog opens all the same
    // and the settings stay in force for this run.
    write_config(names, settings, reporter);
    catalog.index_in_use = true;
    if (!catalog.index_guard.armed()) {
        // Without a watch (every slot taken) the index is still deleted on every way out but a
        // signal, which is no reason to refuse the catalog: the result is not needed.
        catalog.index_guard.arm(platform::resolve_name(names.index.full_name));
    }

    IndexFile index;
    const IndexBuildOutcome outcome = [&] {
        const WaitWindow wait(frame.screen, 4, 24, "Building index file.\n     Please wait.");
        return build_index(
            {names, catalog.template_in_force(), index, reporter, CountProgress(frame)});
    }();
    index.close();

    CommandResult result;
    if (outcome.result == BuildResult::Done) {
        result.built = outcome;
        // What stands behind a Ctrl-Z is not in the index, and a Save would not keep it.
        if (outcome.unread_after_mark)
            reporter.notice(text_behind_mark_message(*outcome.unread_after_mark));
    }
    // Only a scan that read the catalog through and found nothing points at the template; a
    // catalog that could not be read has been reported as what it is.
    if (outcome.result == BuildResult::Done && outcome.entries == 0)
        error_popup(frame.screen, "No entries loaded. Catalog/template mismatch?");
    if (outcome.result == BuildResult::Done && outcome.entries != 0) {
        result.index = CommandResult::Index::Built;
        return result;
    }
    platform::remove_file(names.index.full_name);
    result.end = CommandResult::Failed;
    result.index = CommandResult::Index::Dropped;
    return result;
}

} // namespace tarv::workbench
