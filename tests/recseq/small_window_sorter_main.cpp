// recseq without the floor under RECSEQMEM, for the program tests: a budget of a few kilobytes
// sorts a small file through many windows, so the runs, their merges and their failures are
// reached without files of many megabytes.

#include <string>
#include <vector>

#include "recseq/program.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tarv::recseq::run_program(args, 0);
}
