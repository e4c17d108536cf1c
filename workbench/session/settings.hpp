#pragma once
// The settings the configuration file holds, in one place every operation reads.

#include <string>

namespace tarv::workbench {

struct Settings {
    int lines_per_page = 60;
    std::string lines_text = " 60"; // the same, as the Print dialog edits it
    std::string port = "LPT1";
    std::string print_command = "lpr %s";
    char same_time = 'Y';
};

} // namespace tarv::workbench
