/*
 * Ignores the file-size signal, then hands the arguments after the program's name to run and
 * returns its status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "catexport/catexport.hpp"
#include "platform/signals.hpp"

int main(int argc, char** argv) {
    tarv::platform::ignore_file_size_signal();
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tarv::catexport::run(args, stdout, stderr);
}
