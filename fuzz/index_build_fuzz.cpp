// The catalog scan through the index build: any catalog is indexed or rejected entry by entry,
// every index record is 62 bytes, every rejected entry stands in the reject file under a
// header line of its own, and a scan cut into small chunks gives the same files.

#include "fuzz_support.hpp"
#include "support/reject_stamps.hpp"
#include "workbench/catalog/index_builder.hpp"

namespace {

// Header lines of the reject file for this catalog: a stamp at the start of a line, then the
// catalog's name. Entry lines are copied as they stand, so the line before a header may end in
// a bare CR or LF.
long reject_headers(std::string_view rejects, const std::string& catalog_name) {
    const std::string tail = catalog_name + "\r\n";
    long headers = 0;
    for (std::size_t at = 0; at < rejects.size(); ++at) {
        const bool line_start = at == 0 || rejects[at - 1] == '\r' || rejects[at - 1] == '\n';
        if (line_start && tarv::test::reject_stamp_at(rejects, at) &&
            rejects.substr(at + tarv::test::kRejectStamp.size()).starts_with(tail))
            ++headers;
    }
    return headers;
}

std::string unstamped(const std::string& rejects) {
    return tarv::test::unstamped_rejects(rejects, "*** ");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarv;
    using namespace tarv::workbench;
    const std::string_view catalog = fuzz::as_text(data, size);
    const fuzz::ScratchDir& dir = fuzz::scratch();
    FileNames names;
    names.catalog = FileSpec::from_full_name(dir / "LIB.CAT");
    names.index = FileSpec::from_full_name(dir / "TARVIX.$");
    names.reject = FileSpec::from_full_name(dir / "TARVEN.REJ");
    std::filesystem::remove(dir / "TARVEN.REJ");
    fuzz::write_file(dir / "LIB.CAT", catalog);

    IndexFile index;
    fuzz::QuietReporter reporter;
    long last_shown = -1;
    const IndexBuildOutcome outcome = build_index(
        {names, fuzz::standard_template(), index, reporter, [&](long n) { last_shown = n; }});
    index.close();
    fuzz::require(outcome.result == BuildResult::Done, "the build succeeds");
    fuzz::require(last_shown == outcome.entries, "the last count shown is the index's");

    // Found = indexed + rejected: each entry found gives an index record or a reject header.
    const std::string records = fuzz::read_file(dir / "TARVIX.$");
    fuzz::require(records.size() == static_cast<std::size_t>(outcome.entries) * 62,
                  "one 62-byte record per indexed entry");
    for (std::size_t at = 0; at < records.size(); at += 62)
        fuzz::require(records.compare(at + 60, 2, "\r\n") == 0, "records end in CR LF");
    const std::string rejects = fuzz::read_file(dir / "TARVEN.REJ");
    // A catalog line can look like a header line only when the catalog has one of its marks.
    const long headers = reject_headers(rejects, names.catalog.full_name);
    if (catalog.find("***") == std::string_view::npos)
        fuzz::require(headers == outcome.rejected, "one reject header per rejected entry");
    else
        fuzz::require(headers >= outcome.rejected, "a reject header per rejected entry");

    // Cut into chunks of a size the input picks, the scan gives the same index and rejects.
    std::filesystem::remove(dir / "TARVEN.REJ");
    const ChunkPlan plan{size == 0 ? 1 : 1 + data[0] % 64 + size / 16,
                         static_cast<unsigned>(1 + size % 3)};
    const IndexBuildOutcome chunked =
        build_index({names, fuzz::standard_template(), index, reporter, [](long) {}, plan});
    index.close();
    fuzz::require(chunked.result == BuildResult::Done, "the build in chunks succeeds");
    fuzz::require(chunked.entries == outcome.entries && chunked.rejected == outcome.rejected,
                  "the build in chunks counts the same");
    fuzz::require(fuzz::read_file(dir / "TARVIX.$") == records, "the same index in chunks");
    fuzz::require(unstamped(fuzz::read_file(dir / "TARVEN.REJ")) == unstamped(rejects),
                  "the same rejects in chunks");
    return 0;
}
