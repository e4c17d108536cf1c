#pragma once
// The workbench from start to end: start-up, the main loop and the exit handler.

#include <string>
#include <vector>

#include "kit/screen.hpp"
#include "workbench/catalog/file_names.hpp"

namespace tarv::workbench {

struct StartOptions {
    std::vector<std::string> args; // the switches
    StartDirectories dirs;
};

struct RunResult {
    int status = 0;            // 0 after Exit, 1 when start-up failed, 16 after a fatal error
    std::string fatal_message; // to print once the terminal is given back
};

RunResult run_workbench(kit::Screen& screen, const StartOptions& options);

// Where the workbench keeps its files: the program directory, the directory it writes its own
// files to (the program directory when that can be written, else the per-user one) and TEMP.
StartDirectories host_directories();

} // namespace tarv::workbench
