// Times one editing command on a catalog, through the functions behind the command, with the
// index in catalog order or as a Sort by name leaves it. The index is built first (untimed);
// what is timed is the command's own work: for Save and Convert the new catalog written, put in
// place and indexed again, for Print the port's file written, and so on.
// Usage: edit_bench CATALOG TEMPLATE WORKDIR COMMAND catalog|sorted
//   COMMAND: save (into WORKDIR/SAVED.CAT), save-one-deleted, print (TARVEN_LPT1 is set to
//   WORKDIR/LPT1.PRN), print-using (WORKDIR/TARVIX.$$W), search, newer, older (nothing
//   qualifies), extract (matching, A at the first match: every entry), delete (the same),
//   convert (into WORKDIR/SAVED.CAT), select-end (Select, then End at the first entry).
// Prints "COMMAND: ... , SECONDS s".

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_catalog.hpp"
#include "kit/screen.hpp"
#include "kit/test_backend.hpp"
#include "platform/name_resolver.hpp"
#include "platform/replacement_file.hpp"
#include "workbench/catalog/catalog_printer.hpp"
#include "workbench/catalog/catalog_state.hpp"
#include "workbench/catalog/destination_file.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/entry_window.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/index_reader.hpp"
#include "workbench/catalog/pages_file.hpp"
#include "workbench/catalog/save_writer.hpp"
#include "workbench/views/selection_run.hpp"

namespace {

using namespace tarv;
using namespace tarv::workbench;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::size_t kRecordBytes = kIndexRecordLength + 2;
constexpr std::size_t kNameColumns = 9; // name and extension: the Sort dialog's name key
constexpr std::size_t kPageRows = 22;   // a 25-row screen
// What Extract and Delete look for: found in a part of the entries of a generated catalog.
constexpr const char* kFoundInSome = "GAME";

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string read_whole(const std::string& path) {
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[1 << 16];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

void write_whole(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// The index in the order asked for: as built, without its middle record, or sorted by name as
// the sorter leaves it (stable: equal names keep their order). The sorted index is kept beside
// the catalog's name in the work folder and copied from there by later runs, so that the memory
// a run takes (its maximum resident set) is the command's, not that of a sort held in memory.
void order_index(const std::string& catalog, const std::string& index_name,
                 const std::string& order, bool drop_one, const std::string& kept) {
    if (order == "catalog" && !drop_one)
        return;
    const std::string index_path = platform::resolve_name(index_name);
    const bool keep = order == "sorted" && !drop_one;
    if (keep && fs::exists(kept) && fs::last_write_time(kept) > fs::last_write_time(catalog)) {
        fs::copy_file(kept, index_path, fs::copy_options::overwrite_existing);
        return;
    }
    const std::string file = read_whole(index_path);
    std::vector<std::string_view> records;
    for (std::size_t at = 0; at + kRecordBytes <= file.size(); at += kRecordBytes)
        records.emplace_back(file.data() + at, kRecordBytes);
    if (drop_one && !records.empty())
        records.erase(records.begin() + static_cast<long>(records.size() / 2));
    if (order == "sorted") {
        std::stable_sort(records.begin(), records.end(),
                         [](std::string_view a, std::string_view b) {
                             return a.substr(0, kNameColumns) < b.substr(0, kNameColumns);
                         });
    }
    std::string out;
    out.reserve(file.size());
    for (const std::string_view r : records)
        out += r;
    write_whole(index_path, out);
    if (keep)
        write_whole(kept, out);
}

struct Bench {
    const char* catalog;
    std::string work;
    TemplateTable table;
    FileNames names;
    LoadedCatalog loaded;
    bench::PrintingReporter reporter;
};

// Save (or Convert) into WORKDIR/SAVED.CAT, and the index built again from it.
long save(Bench& b, const Conversion* convert) {
    const std::string saved = b.work + "/SAVED.CAT";
    platform::ReplacementFile file;
    if (file.open(saved) != platform::ReplaceError::None)
        return -1;
    ReplacementSink sink(file);
    const std::string temporary = saved + "$";
    SaveJob job{b.names.catalog.full_name,
                b.names.index.full_name,
                temporary,
                b.table,
                convert,
                b.reporter,
                [](long) {},
                b.loaded.preamble_end,
                b.loaded.identity};
    const SaveWriteOutcome written = write_saved_catalog(job, sink);
    if (written.result != SaveWrite::Done || file.commit() != platform::ReplaceError::None)
        return -1;
    FileNames rebuilt = b.names;
    rebuilt.catalog = FileSpec::from_full_name(saved);
    IndexFile index;
    const IndexBuildOutcome outcome =
        build_index({rebuilt, convert ? convert->standard : b.table, index, b.reporter});
    index.close();
    return outcome.result == BuildResult::Done ? outcome.entries : -1;
}

long print(Bench& b) {
    CriticalError critical([] { return PrinterChoice::Abort; });
    const PrintJob job{"LPT1",
                       60,
                       // As File/Print takes them: every row of every entry.
                       {b.names.index.full_name, b.names.catalog.full_name, b.table, kWholeEntry,
                        b.loaded.identity},
                       critical,
                       b.reporter,
                       {}};
    return print_catalog(job) == PrintEnd::Printed ? b.loaded.entry_total : -1;
}

long print_using(Bench& b) {
    const bool written = write_pages_file({b.names.index.full_name, b.names.catalog.full_name,
                                           b.table, kWholeEntry, b.loaded.identity},
                                          b.work + "/TARVIX.$$W", b.reporter);
    return written ? b.loaded.entry_total : -1;
}

// Every entry fetched and tested, as the view's search and the date views walk the index.
long walk(Bench& b, const Selection& selection) {
    IndexFile index;
    IndexRecord record;
    platform::TextReader catalog;
    if (!bench::open_index_and_catalog(b.names, index, catalog, b.reporter))
        return -1;
    EntryPage page;
    const CatalogSource source{catalog, b.names.catalog.full_name, b.table, kPageRows};
    long found = 0;
    // As the view does: a search reads the index through a window of entries read ahead.
    if (selection.date_limit == 0) {
        EntryWindow ahead(index, catalog);
        while (read_next_record(ahead, b.names.index.full_name, b.reporter) == RecordRead::Read) {
            if (fetch_page(source, ahead.record(), selection, page, b.reporter) ==
                PageFetch::Qualifies)
                ++found;
        }
        return found;
    }
    while (read_next_record(index, record, b.names.index.full_name, b.reporter) ==
           RecordRead::Read) {
        if (fetch_page(source, record, selection, page, b.reporter) == PageFetch::Qualifies)
            ++found;
    }
    return found;
}

// A selection run driven by keys on the kit's test back end.
long selection_run(Bench& b, EditOperation operation, SelectionMode mode, const char* keys) {
    kit::TestBackend backend(keys);
    kit::Screen screen(backend);
    Frame frame(screen);
    Settings settings;
    EditContext edit{frame, b.names, settings, b.loaded};
    CriticalError critical([] { return PrinterChoice::Abort; });
    Selection selection;
    selection.on = true;
    selection.mode = mode;
    selection.search = kFoundInSome;
    DestinationFile destination;
    const std::string extracted = b.work + "/EXTRACT.CAT";
    fs::remove(extracted);
    if (operation == EditOperation::Extract && !destination.open(extracted))
        return -1;
    const CommandResult result =
        run_selection({edit, critical, operation, selection,
                       operation == EditOperation::Extract ? &destination : nullptr});
    destination.close();
    // The entries left in the index (Delete), or in it still (Extract).
    return result.end == CommandResult::Failed ? -1
                                               : result.entry_count.value_or(b.loaded.entry_total);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: edit_bench CATALOG TEMPLATE WORKDIR COMMAND catalog|sorted\n");
        return 2;
    }
    Bench b{argv[1], argv[3], {}, {}, {}, {}};
    const std::string command = argv[4];
    const std::string order = argv[5];
    if (!bench::load_template(argv[2], b.table, b.reporter))
        return 1;
    b.names = bench::catalog_files(argv[1], b.work);
    b.names.work = FileSpec::from_full_name(b.work + "/TARVIX.$$W");
    fs::remove(b.work + "/TARVEN.REJ");
    IndexFile index;
    const IndexBuildOutcome built = build_index({b.names, b.table, index, b.reporter});
    index.close();
    if (built.result != BuildResult::Done)
        return 1;
    take_build(b.loaded, built);
    b.loaded.table = b.table;
    b.loaded.loaded = true;
    b.loaded.entry_count = built.entries;
    order_index(b.catalog, b.names.index.full_name, order, command == "save-one-deleted",
                b.work + "/" + fs::path(b.catalog).filename().string() + ".SORTED-INDEX");
    const std::string port = b.work + "/LPT1.PRN";
    fs::remove(port);
    ::setenv("TARVEN_LPT1", port.c_str(), 1);

    long result = -1;
    const Clock::time_point start = Clock::now();
    if (command == "save" || command == "save-one-deleted") {
        result = save(b, nullptr);
    } else if (command == "convert") {
        Conversion conversion;
        conversion.standard = b.table;
        conversion.layout = sorted_layout(conversion.standard);
        result = save(b, &conversion);
    } else if (command == "print") {
        result = print(b);
    } else if (command == "print-using") {
        result = print_using(b);
    } else if (command == "search" || command == "newer" || command == "older") {
        Selection selection;
        selection.on = true;
        selection.search = "TEXT THAT IS NOWHERE";
        selection.newer = command == "newer";
        selection.older = command == "older";
        if (command != "search")
            selection.date_limit = selection.newer ? 99991231 : 10000101;
        result = walk(b, selection);
    } else if (command == "extract") {
        result = selection_run(b, EditOperation::Extract, SelectionMode::Matching, "a");
    } else if (command == "delete") {
        result = selection_run(b, EditOperation::Delete, SelectionMode::Matching, "a");
    } else if (command == "select-end") {
        result = selection_run(b, EditOperation::Delete, SelectionMode::Select, "End Esc");
    } else {
        std::fprintf(stderr, "unknown command %s\n", command.c_str());
        return 2;
    }
    const double seconds = seconds_since(start);
    // What the command wrote goes (the work file as Print using deletes it).
    for (const char* file : {"/SAVED.CAT", "/LPT1.PRN", "/TARVIX.$$W", "/EXTRACT.CAT"})
        fs::remove(b.work + file);
    if (result < 0) {
        std::printf("%s: failed\n", command.c_str());
        return 1;
    }
    std::printf("%s: %ld entries in the index, %s order, result %ld, %.3f s\n", command.c_str(),
                built.entries, order.c_str(), result, seconds);
    return 0;
}
