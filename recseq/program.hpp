#pragma once
// The sorter from command line to exit code.

#include <string>
#include <vector>

namespace tarv::recseq {

// Runs the sorter on the parameters after the program name, printing its messages on the
// standard output. Returns the exit code; a run that would end with 0 but whose messages could
// not all be written (standard output full or closed) ends with the write-failure code.
int run_program(const std::vector<std::string>& args);

} // namespace tarv::recseq
