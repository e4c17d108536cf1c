// The help window on any help file, driven by scripted keys on the test back end. The first
// byte says how many of the following bytes are keys; the rest is the help file. The window
// must leave once the keys run out (the back end aborts a loop that keeps reading).

#include <algorithm>

#include "fuzz_support.hpp"
#include "kit/help_file.hpp"
#include "kit/help_window.hpp"
#include "kit/test_backend.hpp"

namespace {

// The keys the window answers, and a few it does not.
constexpr std::string_view kKeys[] = {
    "PgUp",      "PgDn",       "Left",        "Right",          "Tab",
    "Shift-Tab", "Up",         "Down",        "Home",           "End",
    "Enter",     "Click(4,9)", "Click(5,20)", "Click(12,40)",   "Esc",
    "F1",        "x",          "Space",       "Resize(30,100)", "Resize(10,40)",
};
constexpr std::size_t kMaxKeys = 32;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarv;
    if (size == 0)
        return 0;
    const std::size_t keys = std::min<std::size_t>(data[0] % kMaxKeys, size - 1);
    std::string script;
    for (std::size_t i = 1; i <= keys; ++i)
        script += std::string(kKeys[data[i] % std::size(kKeys)]) + " ";
    const std::uint8_t* file = data + 1 + keys;
    const std::size_t file_size = size - 1 - keys;

    const std::string path = fuzz::scratch() / "TARVEN.HLP";
    fuzz::write_file(path, fuzz::as_text(file, file_size));
    // The category of the first index record, as a program's help call would name one.
    int category = 1;
    const std::size_t first_line = fuzz::as_text(file, file_size).find('\n');
    if (first_line != std::string_view::npos &&
        first_line + 1 + kit::help_format::kRecordSize <= file_size)
        category = kit::decode_help_record(file + first_line + 1).number;

    kit::TestBackend backend;
    fuzz::require(backend.push(script), "key script read");
    kit::Screen screen(backend);
    kit::HelpDefinition definition;
    definition.path = path;
    kit::show_help(screen, definition, category);
    return 0;
}
