#pragma once
// The sorter from command line to exit code.

#include <cstdint>
#include <string>
#include <vector>

#include "recseq/settings.hpp"

namespace tarv::recseq {

// Runs the sorter on the parameters after the program name, printing its messages on the
// standard output. Returns the exit code; a run that would end with 0 but whose messages could
// not all be written (standard output full or closed) ends with the write-failure code.
// RECSEQMEM below `memory_floor` is raised to it; tests of the sort's runs and merges lower the
// floor, to sort small files through many windows.
int run_program(const std::vector<std::string>& args, std::uint64_t memory_floor = kMemoryFloor);

} // namespace tarv::recseq
