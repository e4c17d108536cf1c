// The configuration file on any bytes: what is read, written and read again gives the same
// settings and names.

#include "fuzz_support.hpp"
#include "platform/file_ops.hpp"
#include "workbench/session/config_file.hpp"

namespace {

using namespace tarv::workbench;

struct Loaded {
    FileNames names;
    Settings settings;
};

Loaded read_back(const FileNames& start) {
    Loaded out{start, {}};
    tarv::fuzz::QuietReporter reporter;
    tarv::fuzz::require(read_config(out.names, out.settings, reporter) == ConfigRead::Read,
                        "the file is read");
    return out;
}

void require_same(const Loaded& a, const Loaded& b) {
    using tarv::fuzz::require;
    require(a.names.catalog.full_name == b.names.catalog.full_name, "same catalog");
    require(a.names.index.full_name == b.names.index.full_name, "same index");
    require(a.names.template_file.full_name == b.names.template_file.full_name, "same template");
    require(a.names.destination.full_name == b.names.destination.full_name, "same destination");
    require(a.settings.lines_per_page == b.settings.lines_per_page, "same lines per page");
    require(a.settings.port == b.settings.port, "same port");
    require(a.settings.print_command == b.settings.print_command, "same print command");
    require(a.settings.same_time == b.settings.same_time, "same SAMETIME");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarv;
    const fuzz::ScratchDir& dir = fuzz::scratch();
    static const FileNames start = name_files({dir.path() + "/", dir.path() + "/", std::nullopt});
    // The names are upper-cased; the reader finds the file whatever its case, so the input goes
    // under the directory as it is on disk.
    fuzz::write_file(dir / "TARVEN.CFG", fuzz::as_text(data, size));
    fuzz::require(platform::file_size(start.config.full_name) == size, "the reader sees the input");

    const Loaded first = read_back(start);
    fuzz::QuietReporter reporter;
    fuzz::require(write_config(first.names, first.settings, reporter) == ConfigWrite::Written,
                  "the file is written");
    require_same(first, read_back(start));
    return 0;
}
