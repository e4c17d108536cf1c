#include "workbench/session/command_result.hpp"

#include "workbench/catalog/catalog_state.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/status_line.hpp"

namespace tarv::workbench {

namespace {

void set_count(LoadedCatalog& catalog, long count) {
    catalog.entry_count = count;
    catalog.entry_total = count;
}

// The index's new state on the catalog and the status line.
void apply_index(Session& session, const CommandResult& result) {
    LoadedCatalog& catalog = session.catalog;
    StatusLine status(session.frame);
    switch (result.index) {
    case CommandResult::Index::Built:
        catalog.loaded = true;
        set_count(catalog, catalog.entry_total);
        status.show_catalog(catalog, session.names);
        status.show_entry_count(catalog.entry_count);
        break;
    case CommandResult::Index::Dropped:
        catalog.loaded = false;
        set_count(catalog, 0);
        status.clear_catalog_name();
        status.show_entry_count(0);
        break;
    case CommandResult::Index::Replaced:
        // An index left without entries is no catalog to work on, nor one to save; its name
        // stays on the status line until another catalog is opened.
        if (catalog.entry_total == 0) {
            catalog.loaded = false;
            catalog.saved = true;
        }
        break;
    case CommandResult::Index::Unchanged:
    case CommandResult::Index::Reordered:
        break;
    }
}

void apply_saved(LoadedCatalog& catalog, CommandResult::Saved saved) {
    if (saved != CommandResult::Saved::Unchanged)
        catalog.saved = saved == CommandResult::Saved::Saved;
}

} // namespace

void apply_result(Session& session, const CommandResult& result) {
    LoadedCatalog& catalog = session.catalog;
    if (result.table)
        catalog.table = *result.table;
    if (result.built)
        take_build(catalog, *result.built);
    apply_saved(catalog, result.saved);
    if (result.entry_count) {
        set_count(catalog, *result.entry_count);
        StatusLine(session.frame).show_entry_count(catalog.entry_count);
    }
    apply_index(session, result);
    if (!result.notice.empty())
        show_notice(session.frame.screen, result.notice);
    if (!result.warning.empty())
        error_popup(session.frame.screen, result.warning);
}

} // namespace tarv::workbench
