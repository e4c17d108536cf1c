#include "workbench/session/command_result.hpp"

#include <utility>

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
        // stays on the status line until another catalog is opened, or an undo brings its
        // entries back.
        catalog.loaded = catalog.entry_total != 0;
        if (catalog.entry_total == 0)
            catalog.saved = true;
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

// The undo history follows the index: a new catalog starts it afresh, a change adds its step,
// an undo takes the last one away.
void apply_history(UndoHistory& history, const CommandResult& result) {
    switch (result.index) {
    case CommandResult::Index::Built:
    case CommandResult::Index::Dropped:
        history.clear();
        break;
    case CommandResult::Index::Replaced:
    case CommandResult::Index::Reordered:
        if (result.undone)
            history.pop();
        else if (result.undo_step)
            history.push(*result.undo_step);
        else
            history.clear();
        break;
    case CommandResult::Index::Unchanged:
        if (result.undo_step)
            history.drop(*result.undo_step);
        break;
    }
}

// The catalog's name as the status line shows it now, with or without the unsaved mark.
void show_saved_mark(Session& session) {
    if (session.frame.catalog_name_width > 0)
        StatusLine(session.frame).show_catalog_name(catalog_label(session.catalog, session.names));
}

} // namespace

void apply_result(Session& session, const CommandResult& result) {
    LoadedCatalog& catalog = session.catalog;
    if (result.table)
        catalog.picked_table = *result.table;
    if (result.built)
        take_build(catalog, *result.built);
    apply_saved(catalog, result.saved);
    if (result.entry_count) {
        set_count(catalog, *result.entry_count);
        StatusLine(session.frame).show_entry_count(catalog.entry_count);
    }
    apply_index(session, result);
    // The index just built was built with the picked template, or none is left to read with
    // the old one.
    if (catalog.picked_table && (result.built || !catalog.loaded)) {
        catalog.table = std::move(*catalog.picked_table);
        catalog.picked_table.reset();
    }
    apply_history(catalog.undo, result);
    show_saved_mark(session);
    if (!result.notice.empty())
        show_notice(session.frame.screen, result.notice);
    if (!result.warning.empty())
        error_popup(session.frame.screen, result.warning);
}

} // namespace tarv::workbench
