// Times the browse view's jumps on a large catalog: End (the last entry), PgUp from there (the
// entry before it) and a jump straight to entry 500,000 (or the middle of a smaller catalog),
// each a record read by number and a page fetch, as the view does them.
// Usage: browse_bench CATALOG TEMPLATE WORKDIR   (the index is built in WORKDIR first)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_catalog.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 201;
constexpr long kJumpTarget = 500000;

struct Step {
    const char* name;
    long record;
    std::vector<double> ms;
};

} // namespace

int main(int argc, char** argv) {
    using namespace tarv;
    using namespace tarv::workbench;
    if (argc != 4) {
        std::fprintf(stderr, "usage: browse_bench CATALOG TEMPLATE WORKDIR\n");
        return 2;
    }
    bench::PrintingReporter reporter;
    TemplateTable table;
    if (!bench::load_template(argv[2], table, reporter))
        return 1;
    const FileNames names = bench::catalog_files(argv[1], argv[3]);
    IndexFile index;
    IndexRecord record;
    const IndexBuildOutcome built = build_index({names, table, index, reporter});
    index.close();
    if (built.result != BuildResult::Done || built.entries < 2)
        return 1;
    platform::TextReader catalog;
    if (!bench::open_index_and_catalog(names, index, catalog, reporter))
        return 1;

    const long total = built.entries;
    std::vector<Step> steps{{"End", total, {}},
                            {"PgUp", total - 1, {}},
                            {"jump to entry", std::min(kJumpTarget, total / 2), {}}};
    const Selection all;
    EntryPage page;
    const CatalogSource source{catalog, names.catalog.full_name, table, 22};
    // The steps take turns, so each one starts away from where the last one left the files.
    for (int round = 0; round < kRounds; ++round) {
        for (Step& step : steps) {
            const Clock::time_point start = Clock::now();
            if (read_record_number(index, record, step.record, names.index.full_name, reporter) !=
                    RecordRead::Read ||
                fetch_page(source, record, all, page, reporter) != PageFetch::Qualifies)
                return 1;
            step.ms.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    std::printf("browse: %ld entries\n", total);
    for (Step& step : steps) {
        std::sort(step.ms.begin(), step.ms.end());
        std::printf("%-14s %8ld  median %.4f ms  max %.4f ms\n", step.name, step.record,
                    step.ms[step.ms.size() / 2], step.ms.back());
    }
    return 0;
}
