/*
 * Runs the sorter under a wait window and turns its outcome into the catalog state or an error
 * pop-up.
 */
#include "workbench/sort_command.hpp"

#include "workbench/screen_services.hpp"
#include "workbench/sorter_run.hpp"

namespace tarv::workbench {

bool sort_index(const EditContext& edit, const std::vector<std::string>& keys) {
    kit::Screen& screen = edit.frame.screen;
    // The lambda's scope closes the wait window before any error pop-up opens.
    const SorterRun run = [&] {
        const WaitWindow wait(screen, 3, 0, "Sorting Index");
        return run_sorter(edit.names.program_directory, edit.names.index.full_name, keys);
    }();
    switch (run.outcome) {
    case SorterOutcome::Sorted:
        // The sorted index now differs from the catalog file, so its label gains the asterisk
        // until Save.
        edit.catalog.saved = false;
        return true;
    case SorterOutcome::NotStarted:
        error_popup(screen, "Unable to start RECSEQ. Index not sorted.");
        return false;
    case SorterOutcome::Failed:
        error_popup(screen,
                    "RECSEQ failed (status " + std::to_string(run.status) + "). Index not sorted.");
        return false;
    }
    // Reached only for an outcome value outside the enumerators.
    return false;
}

} // namespace tarv::workbench
