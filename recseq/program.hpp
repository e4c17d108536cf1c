#pragma once
// The sorter from command line to exit code.

#include <string>
#include <vector>

namespace tarv::recseq {

// Runs the sorter on the parameters after the program name, printing its messages on the
// standard output. Returns the exit code.
int run_program(const std::vector<std::string>& args);

} // namespace tarv::recseq
