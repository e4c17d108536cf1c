#include "workbench/commands.hpp"

namespace tarv::workbench {

kit::DialogResult save_prompt(LoadedCatalog& catalog) {
    // Nothing changes an index yet but a new scan, so the catalog on disk always holds it.
    catalog.saved = true;
    return kit::DialogResult::Accepted;
}

bool exit_requested(LoadedCatalog& catalog) {
    return save_prompt(catalog) != kit::DialogResult::Escaped;
}

} // namespace tarv::workbench
