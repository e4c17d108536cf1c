#include <cstdio>
#include <string>
#include <vector>

#include "pullgen/pullgen.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tarv::pullgen::run(args, stdout);
}
