// help_compiler SOURCE OUTPUT
//
// Turns the readable help text (format in help_source.hpp) into the help file the programs read.
// Every problem in the source is printed as "SOURCE:LINE: message" and the compiler ends with
// status 1 without writing anything, so a build stops at a mistake in the help text. The output
// is written beside its final name and renamed over it, so it is never left half written.

#include "tools/help_source.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace {

bool read_whole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_whole(const std::string& path, const std::string& bytes) {
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: help_compiler SOURCE OUTPUT\n");
        return 2;
    }
    const std::string source_path = argv[1];
    const std::string output_path = argv[2];
    std::string source;
    if (!read_whole(source_path, source)) {
        std::fprintf(stderr, "%s: cannot be read\n", source_path.c_str());
        return 1;
    }
    const auto result = tarv::tools::compile_help(source);
    for (const auto& problem : result.problems) {
        if (problem.line > 0)
            std::fprintf(stderr, "%s:%d: %s\n", source_path.c_str(), problem.line,
                         problem.message.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", source_path.c_str(), problem.message.c_str());
    }
    if (!result.ok()) {
        std::fprintf(stderr, "%s: %zu problem(s); %s not written\n", source_path.c_str(),
                     result.problems.size(), output_path.c_str());
        return 1;
    }
    if (!write_whole(output_path, result.bytes)) {
        std::fprintf(stderr, "%s: cannot be written\n", output_path.c_str());
        return 1;
    }
    return 0;
}
