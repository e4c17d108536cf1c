/*
 * Reads command-line switches by their first letter after leading slashes and dashes are stripped
 * and the text is upper-cased. A table of letters to member pointers decides which Switches flag
 * each argument sets.
 */
#include "workbench/session/switches.hpp"

#include "common/text.hpp"

namespace tarv::workbench {

namespace {

struct SwitchLetter {
    char letter;
    bool Switches::*flag;
};

constexpr SwitchLetter kSwitchLetters[] = {
    {'B', &Switches::plain_output},
    {'M', &Switches::monochrome},
};

} // namespace

Switches parse_switches(const std::vector<std::string>& args) {
    Switches switches;
    for (std::string arg : args) {
        strip_leading(arg, '/');
        strip_leading(arg, '-');
        to_upper(arg);
        // An argument made only of slashes or dashes is skipped.
        if (arg.empty())
            continue;
        for (const SwitchLetter& s : kSwitchLetters) {
            if (arg.front() == s.letter)
                switches.*(s.flag) = true;
        }
    }
    return switches;
}

} // namespace tarv::workbench
