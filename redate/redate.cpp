/*
 * Runs the date window over one file, or over each file a wildcard pattern matches, then closes
 * the windows and clears the plain screen unless messages must stay. The RunState carries the
 * typed fields and failures across all windows of one run.
 */
#include "redate/redate.hpp"

#include "kit/attributes.hpp"
#include "kit/cp437.hpp"
#include "platform/dir_search.hpp"
#include "redate/date_window.hpp"

#include <cctype>

namespace tarv::redate {
namespace {

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Runs the windows; the exit handler's part is done by run().
int run_files(kit::Screen& screen, const std::string& name, const Clock& clock, RunState& state) {
    // Without '*' or '?', the name serves as the path, the shown name and the not-found name, and
    // only Set gives status 0.
    if (name.find_first_of("*?") == std::string::npos) {
        const WindowResult r = date_window(screen, {name, name, name}, state);
        return r == WindowResult::Set ? 0 : 1;
    }
    const std::string prefix = platform::directory_prefix(name);
    // Only wildcard runs start the New fields from the clock, and the fields then keep what was
    // last typed for the next file.
    state.fields = fields_from(clock());
    screen.set_text_attr(kit::attribute::Plain);
    screen.clear_plain();
    platform::FileFinder finder;
    if (!finder.first(name)) {
        screen.plain_write("\nNo files match " + kit::utf8_to_cp437(name) + ".\n\n");
        state.keep_screen = true;
        return 1;
    }
    int status = 0;
    do {
        const std::string path = prefix + finder.name();
        const WindowResult r = date_window(screen, {path, upper(path), name}, state);
        // A file that cannot be opened stops the run, while a stamp that cannot be set only marks
        // the status and the loop goes on.
        if (r == WindowResult::NotFound)
            return 1;
        if (r == WindowResult::NotSet)
            status = 1;
    } while (finder.next());
    return status;
}

} // namespace

Outcome run(kit::Screen& screen, const std::string& parameter, const Clock& clock) {
    RunState state;
    // The parameter is upper-cased before use, so the pattern and any single-file path are in
    // upper case.
    const int status = run_files(screen, upper(parameter), clock, state);
    // The exit handler: every window closed; the screen cleared unless messages must stay.
    screen.close_all();
    if (!state.keep_screen) {
        screen.set_text_attr(kit::attribute::Plain);
        screen.clear_plain();
    }
    screen.present();
    return {status, state.keep_screen};
}

} // namespace tarv::redate
