// recseq: sorts a file of line records in place by up to four column-range keys.

#include <string>
#include <vector>

#include "recseq/program.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tarv::recseq::run_program(args);
}
