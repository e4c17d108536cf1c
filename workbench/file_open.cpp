#include <chrono>

#include "platform/file_ops.hpp"
#include "platform/name_resolver.hpp"
#include "workbench/commands.hpp"
#include "workbench/config_file.hpp"
#include "workbench/index_builder.hpp"
#include "workbench/path_window.hpp"
#include "workbench/screen_services.hpp"
#include "workbench/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

// Shows the entry count while a scan runs; the screen is brought up to date a few times a
// second, not for every count.
class ScanProgress {
public:
    explicit ScanProgress(Workbench& wb) : wb_(wb) {}
    void operator()(long count) {
        wb_.entry_count = count;
        show_entry_count(wb_);
        const auto now = std::chrono::steady_clock::now();
        if (now - last_ >= std::chrono::milliseconds(50)) {
            wb_.screen.present();
            last_ = now;
        }
    }

private:
    Workbench& wb_;
    std::chrono::steady_clock::time_point last_{};
};

} // namespace

void file_open(Workbench& wb) {
    if (save_prompt(wb) == kEscape)
        return;
    wb.saved = true;
    wb.entry_count = 0;
    wb.path_save_mode = false;
    if (path_window(wb, " OPEN CATALOG ") == kEscape)
        return;
    clear_catalog_name(wb);
    WorkbenchReporter reporter(wb);
    write_config(wb.names, wb.settings, reporter);
    wb.index_in_use = true;
    if (!wb.index_guard.armed())
        wb.index_guard.arm(platform::resolve_name(wb.names.index.full_name));

    const kit::WindowHandle w = open_message(wb, 4, 24, kit::border::Single, 0x2F, 0x2F,
                                             "Building index file.\n     Please wait.");
    draw_shadow(wb.screen);
    wb.screen.present();
    const IndexBuildOutcome outcome =
        build_index({wb.names, wb.table, wb.index, reporter, ScanProgress(wb)});
    wb.screen.close_window(w);
    wb.index.close();
    wb.catalog.close();

    if (outcome.result == kBuildDone) {
        wb.entry_total = outcome.entries;
        wb.catalog_time = outcome.catalog_time;
    }
    if (wb.entry_total == 0)
        error_popup(wb, "No entries loaded. Catalog/template mismatch?");
    if (outcome.result == kBuildDone && wb.entry_total != 0) {
        wb.loaded = true;
        show_catalog_name(wb);
        return;
    }
    wb.entry_count = 0;
    wb.loaded = false;
    show_entry_count(wb);
    platform::remove_file(wb.names.index.full_name);
}

} // namespace tarv::workbench
