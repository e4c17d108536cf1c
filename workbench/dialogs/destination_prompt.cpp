/*
 * Asks for the Extract/Move destination in a one-field window, starting from the remembered name,
 * and loops until a name opens or Esc is pressed. Each try closes the previous output and stores
 * the trimmed name. A name that is one of the workbench's own files is refused with a pop-up. A
 * name that opens causes the configuration to be written, and a name that fails to open is
 * reported before the prompt returns.
 */
#include "workbench/dialogs/destination_prompt.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/text.hpp"
#include "kit/attributes.hpp"
#include "kit/form.hpp"
#include "workbench/catalog/own_files.hpp"
#include "workbench/dialogs/prompts.hpp"
#include "workbench/session/config_file.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

// As wide as the search-string prompt, so the 40-position field fits inside.
constexpr int kWindowWidth = 44;

kit::DialogResult read_destination(kit::Screen& screen, std::string& path) {
    kit::OwnedWindow w =
        open_message(screen, 4, kWindowWidth, kit::border::Single, kit::attribute::DialogBorder,
                     kit::attribute::DialogText, " Destination file:                   ");
    draw_shadow(screen);
    return read_one_field(screen, std::move(w), text_prompt_field(path));
}

} // namespace

kit::DialogResult destination_prompt(const EditContext& edit, DestinationFile& out) {
    WorkbenchReporter reporter(edit.frame, &edit.catalog);
    kit::Screen& screen = edit.frame.screen;
    for (;;) {
        std::string path = edit.names.destination.full_name;
        if (read_destination(screen, path) == kit::DialogResult::Escaped)
            return kit::DialogResult::Escaped;
        // The earlier destination is closed before any new name is tried, so a refused or failed
        // name leaves `out` closed.
        out.close();
        // The name is stored before it is checked, so after a refusal or a failed open the next
        // prompt starts from it.
        edit.names.destination = FileSpec::from_full_name(trimmed(path));
        const FileSpec& destination = edit.names.destination;
        if (const std::optional<OwnFile> own = own_file_named(edit.names, destination.full_name)) {
            error_popup(screen, refusal_message(*own, destination.file_name));
            continue;
        }
        if (out.open(destination.full_name)) {
            // write_config's result is ignored: a failed configuration write is only reported, and
            // the destination stays accepted and open.
            write_config(edit.names, edit.settings, reporter);
            return kit::DialogResult::Accepted;
        }
        reporter.file_error(edit.names.destination.full_name, FileVerb::Open);
    }
}

} // namespace tarv::workbench
