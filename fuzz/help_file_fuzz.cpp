// The help file reader on any bytes: every category the index names, looked up by number and
// by name, and its first pages read, and a few text offsets the index does not give.

#include "fuzz_support.hpp"
#include "kit/help_file.hpp"

namespace {

constexpr std::size_t kRecordsTried = 16;
constexpr int kPagesTried = 3;

void read_pages(tarv::kit::HelpFile& help, std::uint32_t start) {
    for (int wanted = 0; wanted < kPagesTried; ++wanted) {
        const tarv::kit::HelpPage page = help.read_page(start, wanted);
        tarv::fuzz::require(page.number <= wanted, "no page beyond the one asked for");
        for (const auto& ref : page.references)
            tarv::fuzz::require(ref.row >= 0 &&
                                    static_cast<std::size_t>(ref.row) < page.lines.size(),
                                "references stand on the page's lines");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarv;
    const std::string path = fuzz::scratch() / "INPUT.HLP";
    fuzz::write_file(path, fuzz::as_text(data, size));
    kit::HelpFile help;
    fuzz::require(help.open(path), "input opened");

    // The index records as they stand after the first line, looked up the way the window does.
    const std::string_view bytes = fuzz::as_text(data, size);
    std::size_t at = bytes.find('\n');
    at = at == std::string_view::npos ? bytes.size() : at + 1;
    for (std::size_t n = 0; n < kRecordsTried && at + kit::help_format::kRecordSize <= size;
         ++n, at += kit::help_format::kRecordSize) {
        const kit::HelpIndexRecord record = kit::decode_help_record(data + at);
        if (const auto start = help.find(record.number))
            read_pages(help, *start);
        if (const auto start = help.find(record.name))
            read_pages(help, *start);
        read_pages(help, static_cast<std::uint32_t>(record.offset));
    }
    read_pages(help, static_cast<std::uint32_t>(size));
    return 0;
}
