/*
 * Ignores the file-size signal, then runs pullgen on the arguments after the program name, writing
 * to standard output.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "platform/signals.hpp"
#include "pullgen/pullgen.hpp"

int main(int argc, char** argv) {
    tarv::platform::ignore_file_size_signal();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tarv::pullgen::run(args, stdout);
}
