#include <chrono>

#include "platform/file_ops.hpp"
#include "platform/name_resolver.hpp"
#include "workbench/commands.hpp"
#include "workbench/config_file.hpp"
#include "workbench/index_builder.hpp"
#include "workbench/path_window.hpp"
#include "workbench/screen_services.hpp"
#include "workbench/status_line.hpp"
#include "workbench/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

// Shows the entry count while a scan runs; the screen is brought up to date a few times a
// second, not for every count.
class ScanProgress {
public:
    ScanProgress(Frame& frame, LoadedCatalog& catalog) : frame_(frame), catalog_(catalog) {}
    void operator()(long count) {
        catalog_.entry_count = count;
        StatusLine(frame_).show_entry_count(count);
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ >= std::chrono::milliseconds(50)) {
            frame_.screen.present();
            last_ = now;
        }
    }

private:
    Frame& frame_;
    LoadedCatalog& catalog_;
    std::chrono::steady_clock::time_point last_{};
};

} // namespace

CommandResult file_open(const EditContext& edit) {
    Frame& frame = edit.frame;
    FileNames& names = edit.names;
    const Settings& settings = edit.settings;
    LoadedCatalog& catalog = edit.catalog;
    if (save_prompt(edit) == kit::DialogResult::Escaped)
        return CommandResult::Cancelled;
    catalog.saved = true;
    char same_time = settings.same_time; // not asked when opening
    if (path_window(frame, " OPEN CATALOG ", PathMode::Open, names.catalog, same_time) ==
        kit::DialogResult::Escaped)
        return CommandResult::Cancelled;
    // The catalog loaded so far stays loaded, with its count, until another one is scanned.
    catalog.entry_count = 0;
    StatusLine status(frame);
    status.clear_catalog_name();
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

    const kit::WindowHandle w = open_message(frame.screen, 4, 24, kit::border::Single, 0x2F, 0x2F,
                                             "Building index file.\n     Please wait.");
    draw_shadow(frame.screen);
    frame.screen.present();
    IndexRecord index;
    const IndexBuildOutcome outcome =
        build_index({names, catalog.table, index, reporter, ScanProgress(frame, catalog)});
    frame.screen.close_window(w);
    index.close();

    if (outcome.result == kBuildDone) {
        catalog.entry_total = outcome.entries;
        catalog.catalog_time = outcome.catalog_time;
    }
    if (catalog.entry_total == 0)
        error_popup(frame.screen, "No entries loaded. Catalog/template mismatch?");
    if (outcome.result == kBuildDone && catalog.entry_total != 0) {
        catalog.loaded = true;
        status.show_catalog(catalog, names);
        return CommandResult::Done;
    }
    catalog.entry_count = 0;
    catalog.loaded = false;
    status.show_entry_count(0);
    platform::remove_file(names.index.full_name);
    return CommandResult::Failed;
}

} // namespace tarv::workbench
