// Save and Convert of any catalog: the saved catalog scans back into the same entries, in the
// order the index had (reversed here, as a sort may leave it), and saving it again gives the same
// bytes; a converted catalog, when Convert writes one, scans back with the standard template into
// the same entries with the same fields.

#include <algorithm>
#include <vector>

#include "fuzz_support.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/save_writer.hpp"

namespace {

using namespace tarv;
using namespace tarv::workbench;

// Collects everything the save writer emits in text, so a saved catalog can be compared and
// scanned again without going through a file; write never refuses bytes.
class StringSink : public ByteSink {
public:
    bool write(std::string_view bytes) override {
        text.append(bytes);
        return true;
    }
    std::string text;
};

// One index build's result: the index file cut into 62-byte records in file order, and where the
// first entry starts (0 when the build reports none).
struct Scan {
    std::vector<std::string> records; // each 62 bytes
    std::uint64_t preamble_end = 0;
};

// All catalogs share one index and one reject file, so each scan overwrites the index that the
// next save reads.
FileNames names_for(const std::string& catalog) {
    const fuzz::ScratchDir& dir = fuzz::scratch();
    FileNames names;
    names.catalog = FileSpec::from_full_name(dir / catalog);
    names.index = FileSpec::from_full_name(dir / "TARVIX.$");
    names.reject = FileSpec::from_full_name(dir / "TARVEN.REJ");
    return names;
}

// Writes text as the named catalog and indexes it with the standard template; a build that does
// not end Done stops the run, and a tail shorter than 62 bytes is not taken as a record.
Scan scan(const std::string& catalog, std::string_view text) {
    const fuzz::ScratchDir& dir = fuzz::scratch();
    fuzz::write_file(dir / catalog, text);
    IndexFile index;
    fuzz::QuietReporter reporter;
    const IndexBuildOutcome outcome =
        build_index({names_for(catalog), fuzz::standard_template(), index, reporter});
    index.close();
    fuzz::require(outcome.result == BuildResult::Done, "the build succeeds");
    Scan out;
    out.preamble_end = outcome.first_entry.value_or(0);
    const std::string file = fuzz::read_file(dir / "TARVIX.$");
    for (std::size_t at = 0; at + 62 <= file.size(); at += 62)
        out.records.push_back(file.substr(at, 62));
    return out;
}

// Rewrites the shared index with these records, so the next save follows their order.
void keep_records(const std::vector<std::string>& records) {
    std::string file;
    for (const std::string& r : records)
        file += r;
    fuzz::write_file(fuzz::scratch() / "TARVIX.$", file);
}

// Saves from the index now on disk into out; a null convert is a plain save, and preamble_end from
// the scan tells the writer where the opening lines before the first entry end.
SaveWriteOutcome save(const std::string& catalog, const Scan& scanned, const Conversion* convert,
                      std::string& out) {
    const FileNames names = names_for(catalog);
    fuzz::QuietReporter reporter;
    StringSink sink;
    SaveJob job{names.catalog.full_name,
                names.index.full_name,
                "NEW.CA$",
                fuzz::standard_template(),
                convert,
                reporter};
    job.preamble_end = scanned.preamble_end;
    const SaveWriteOutcome outcome = write_saved_catalog(job, sink);
    out = std::move(sink.text);
    return outcome;
}

// The fields of the records (their offsets differ from catalog to catalog).
std::vector<std::string> fields_of(const std::vector<std::string>& records) {
    // Two scans match when these prefixes match one by one in order, whatever the rest of each
    // record holds.
    std::vector<std::string> fields;
    for (const std::string& r : records)
        fields.push_back(r.substr(0, 49));
    return fields;
}

} // namespace

// Scans the input, saves it in reversed index order, scans and saves the result again, then
// converts the input from its own order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Scan first = scan("LIB.CAT", fuzz::as_text(data, size));
    // A catalog with no entries leaves nothing to save or compare.
    if (first.records.empty())
        return 0;
    std::vector<std::string> order = first.records;
    // Reversing shows the save follows the index, not the catalog: entries A, B, C must come out
    // as C, B, A.
    std::reverse(order.begin(), order.end());
    keep_records(order);
    std::string saved;
    fuzz::require(save("LIB.CAT", first, nullptr, saved).result == SaveWrite::Done, "saved");
    const std::string_view catalog = fuzz::as_text(data, size);
    // The bytes before the first entry must come through unchanged.
    fuzz::require(std::string_view(saved).substr(0, first.preamble_end) ==
                      catalog.substr(0, first.preamble_end),
                  "the opening lines are kept");

    // This scan rewrites the shared index in the saved catalog's own order, which is already the
    // reversed order, so the second save needs no keep_records.
    const Scan again = scan("SAVED.CAT", saved);
    fuzz::require(fields_of(again.records) == fields_of(order),
                  "the saved catalog holds the same entries in the index's order");
    std::string resaved;
    fuzz::require(save("SAVED.CAT", again, nullptr, resaved).result == SaveWrite::Done, "saved");
    fuzz::require(resaved == saved, "saving the saved catalog gives the same bytes");

    // Convert, from the catalog in its own order.
    const Scan before = scan("LIB.CAT", catalog);
    // The scan of LIB.CAT just above put the index back in the catalog's order before Convert
    // runs; the conversion goes from the standard template to its sorted_layout.
    const Conversion conversion{fuzz::standard_template(),
                                sorted_layout(fuzz::standard_template())};
    std::string converted;
    const SaveWriteOutcome outcome = save("LIB.CAT", before, &conversion, converted);
    // A conversion that reports DoesNotFit gives no catalog to check; any other result but Done
    // stops the run.
    if (outcome.result == SaveWrite::DoesNotFit)
        return 0;
    fuzz::require(outcome.result == SaveWrite::Done, "converted");
    const Scan after = scan("CONV.CAT", converted);
    fuzz::require(fields_of(after.records) == fields_of(before.records),
                  "the converted catalog holds the same entries with the same fields");
    return 0;
}
