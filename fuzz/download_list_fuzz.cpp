// The download-list conversion on any catalog: every entry found is written or rejected, the
// list holds one line per written entry, and a conversion cut into small chunks gives the same.

#include <algorithm>

#include "fuzz_support.hpp"
#include "pullgen/download_list.hpp"

// Any broken invariant below aborts through require, so libFuzzer keeps the input; reaching the
// return means every check held.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarv;
    const fuzz::ScratchDir& dir = fuzz::scratch();
    // Both files live in the one scratch directory of the process, so each input overwrites the
    // catalog and list of the input before.
    const std::string catalog_path = dir / "LIB.CAT";
    const std::string list_path = dir / "LIB.DL";
    fuzz::write_file(catalog_path, fuzz::as_text(data, size));

    platform::TextReader catalog;
    fuzz::require(catalog.open(catalog_path), "catalog opened");
    platform::ReplacementFile list;
    fuzz::require(list.open(list_path) == platform::ReplaceError::None, "list opened");
    pullgen::ConversionCounts counts;
    const pullgen::ConversionResult result =
        pullgen::convert_catalog(catalog, list, fuzz::standard_template(), counts);
    fuzz::require(result == pullgen::ConversionResult::Done, "the conversion succeeds");
    // Each entry found is either rejected or written, so the three counts must add up: found 5
    // with 2 rejected leaves 3 written.
    fuzz::require(counts.found == counts.rejected + counts.written, "found = rejected + written");
    fuzz::require(list.commit() == platform::ReplaceError::None, "the list is committed");

    const std::string lines = fuzz::read_file(list_path);
    // Each written entry gives exactly one line ending in a line feed, so the count of line feeds
    // must equal counts.written.
    fuzz::require(std::count(lines.begin(), lines.end(), '\n') == counts.written,
                  "one line per written entry");

    // Cut into chunks of a size the input picks.
    fuzz::require(catalog.open(catalog_path), "catalog opened again");
    // The second list goes to the same path as the first; after its commit the file read back must
    // equal `lines`.
    platform::ReplacementFile chunked_list;
    fuzz::require(chunked_list.open(list_path) == platform::ReplaceError::None, "list reopened");
    pullgen::ConversionCounts chunked;
    // size 0 takes the first branch, so data[0] is never read on an empty input. Otherwise, for
    // size 100 and data[0] 70, the first value is 1 + 6 + 6 = 13 and the second 1 + 100 % 3 = 2;
    // the second value always lies between 1 and 3.
    const ChunkPlan plan{size == 0 ? 1 : 1 + data[0] % 64 + size / 16,
                         static_cast<unsigned>(1 + size % 3)};
    fuzz::require(pullgen::convert_catalog(catalog, chunked_list, fuzz::standard_template(),
                                           chunked, plan) == pullgen::ConversionResult::Done,
                  "the conversion in chunks succeeds");
    // Cutting the catalog into chunks must not change which entries are found or how many are
    // written.
    fuzz::require(chunked.found == counts.found && chunked.written == counts.written,
                  "the conversion in chunks counts the same");
    fuzz::require(chunked_list.commit() == platform::ReplaceError::None, "the list is committed");
    fuzz::require(fuzz::read_file(list_path) == lines, "the same list in chunks");
    return 0;
}
