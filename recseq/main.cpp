// recseq: sorts a file of line records in place by up to four column-range keys.

#include <string>
#include <vector>

#include "platform/signals.hpp"
#include "recseq/program.hpp"

int main(int argc, char** argv) {
    tarv::platform::ignore_file_size_signal();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tarv::recseq::run_program(args);
}
