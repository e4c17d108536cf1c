// Times the workbench's catalog scan (the code File/Open runs) and a full search that matches
// nothing, the way the view and delete/extract/move walk the index.
// Usage: workbench_bench CATALOG TEMPLATE WORKDIR [scan]   ("scan": the scan alone, for profiling)

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_catalog.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    using namespace tarv;
    using namespace tarv::workbench;
    // A fifth argument of any value takes the scan-only path; only the count of arguments is
    // checked.
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: workbench_bench CATALOG TEMPLATE WORKDIR [scan]\n");
        return 2;
    }
    bench::PrintingReporter reporter;
    TemplateTable table;
    if (!bench::load_template(argv[2], table, reporter))
        return 1;
    const FileNames names = bench::catalog_files(argv[1], argv[3]);

    // The same IndexFile is written by the build, closed, and then opened again for reading.
    IndexFile index;

    IndexRecord record;
    // Only the index build is timed here; loading the template comes before the clock starts.
    Clock::time_point start = Clock::now();
    const IndexBuildOutcome built = build_index({names, table, index, reporter});
    index.close();
    const double scan = seconds_since(start);
    std::printf("scan: %ld entries indexed, %ld rejected, %.3f s\n", built.entries, built.rejected,
                scan);
    // The search below then never runs.
    if (argc == 5)
        return 0;

    platform::TextReader catalog;
    if (!bench::open_index_and_catalog(names, index, catalog, reporter))
        return 1;
    Selection selection;
    selection.on = true;
    // With text that is not in the catalog, every entry is fetched and compared in full, and
    // "found" should stay 0.
    selection.search = "TEXT THAT IS NOWHERE";
    EntryPage page;
    // Pages are cut to 22 rows.
    const CatalogSource source{catalog, names.catalog.full_name, table, 22};
    long records = 0, matches = 0;
    start = Clock::now();
    // The loop stops at the first result other than Read, whether the index has ended or a read
    // failed.
    while (read_next_record(index, record, names.index.full_name, reporter) == RecordRead::Read) {
        ++records;
        if (fetch_page(source, record, selection, page, reporter) == PageFetch::Qualifies)
            ++matches;
    }
    const double search = seconds_since(start);
    std::printf("search: %ld entries, %ld found, %.3f s\n", records, matches, search);
    return 0;
}
