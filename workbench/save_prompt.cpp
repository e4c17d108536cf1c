#include "workbench/commands.hpp"

namespace tarv::workbench {

int save_prompt(Workbench& wb) {
    // Nothing changes an index yet but a new scan, so the catalog on disk always holds it.
    wb.saved = true;
    return 0;
}

bool exit_requested(Workbench& wb) { return save_prompt(wb) != 27; }

} // namespace tarv::workbench
