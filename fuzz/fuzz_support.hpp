#pragma once
// What the fuzz targets share: a scratch directory for the files an input is written to, a
// reporter that keeps quiet, the standard template, and a way to stop on a broken invariant.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "common/reporter.hpp"
#include "common/template_reader.hpp"
#include "common/template_table.hpp"
#include "platform/text_stream.hpp"

namespace tarv::fuzz {

// Stops the run with a message when an invariant does not hold: libFuzzer keeps the input.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

// A directory of the process's own, removed with everything in it when the process ends.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarv-fuzz-XXXXXX").string();
        require(::mkdtemp(pattern.data()) != nullptr, "scratch directory created");
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

inline const ScratchDir& scratch() {
    static const ScratchDir dir;
    return dir;
}

inline void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

class QuietReporter : public Reporter {
public:
    void file_error(std::string_view, FileVerb) override { ++failures; }
    void notice(std::string_view) override {}
    int failures = 0;
};

// The standard template from the source tree, read once.
inline const TemplateTable& standard_template() {
    static const TemplateTable table = [] {
        TemplateTable t;
        platform::TextReader in;
        require(in.open(TARV_SOURCE_DIR "/data/TARVSTD.TPL"), "standard template opened");
        QuietReporter reporter;
        require(read_template(in, "TARVSTD.TPL", t, reporter) == TemplateRead::Complete,
                "standard template read");
        return t;
    }();
    return table;
}

} // namespace tarv::fuzz
