// The selection commands' quick paths against the plain ones on random catalogs (every kind of
// line end, Ctrl-Z, long lines, no end on the last line), in catalog order and in an index
// reordered as a Sort leaves it: a date selection decided by the index record alone, entries
// gathered into few writes of the destination, entries tested without their page after A, and
// whole runs taking every entry after A against runs answering Y to each.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/text.hpp"
#include "kit/screen.hpp"
#include "kit/test_backend.hpp"
#include "platform/name_resolver.hpp"
#include "support/catalog_names.hpp"
#include "support/random_catalog.hpp"
#include "support/recording_reporter.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/critical_error.hpp"
#include "workbench/catalog/destination_file.hpp"
#include "workbench/catalog/entry_appender.hpp"
#include "workbench/catalog/entry_lines.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/entry_qualifier.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/index_reader.hpp"
#include "workbench/session/edit_context.hpp"
#include "workbench/views/selection_run.hpp"

namespace tarv::workbench {
namespace {

enum class Order { Catalog, Sorted };

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// More than one gathering of the destination takes.
constexpr std::size_t kLarge = 600'000;

// A random catalog with its index, the index's records shuffled for Order::Sorted.
class IndexedCatalog {
public:
    IndexedCatalog(std::uint32_t seed, std::size_t size, Order order) {
        std::mt19937 random(seed);
        std::string text = test::random_catalog(random, size);
        // A Ctrl-Z ends the text: a large catalog keeps only one, at its end.
        if (size > kLarge) {
            std::erase(text, '\x1a');
            text += '\x1a';
        }
        test::write_file(dir / "LIB.CAT", text);
        names = test::catalog_names(dir.path());
        EXPECT_TRUE(test::load_standard_template(table));
        IndexFile built;
        entries = build_index({names, table, built, reporter}).entries;
        built.close();
        if (order == Order::Sorted)
            shuffle_index(random);
        EXPECT_EQ(index_file.open(names.index.full_name, IndexFile::Mode::Read, reporter),
                  IndexOpen::Opened);
        EXPECT_TRUE(catalog.open(names.catalog.full_name));
    }

    CatalogSource source(std::size_t rows = 22) {
        return {catalog, names.catalog.full_name, table, rows};
    }

    test::TempDir dir;
    FileNames names;
    TemplateTable table;
    test::RecordingReporter reporter;
    long entries = 0;
    IndexFile index_file;
    IndexRecord index; // the record last read
    platform::TextReader catalog;

private:
    void shuffle_index(std::mt19937& random) {
        // The names are the program's (upper-cased); the disk has them in its own case.
        const std::string file = platform::resolve_name(names.index.full_name);
        std::vector<std::string> records = test::index_records(read_file(file));
        EXPECT_EQ(records.size(), static_cast<std::size_t>(entries));
        std::shuffle(records.begin(), records.end(), random);
        std::string shuffled;
        for (const std::string& record : records)
            shuffled += record;
        test::write_file(file, shuffled);
    }
};

constexpr Order kOrders[] = {Order::Catalog, Order::Sorted};

// A search for the text, of the entries that hold it or of those that do not.
Selection text_selection(const char* search, SelectionMode mode) {
    Selection selection;
    selection.on = true;
    selection.mode = mode;
    selection.search = search;
    return selection;
}

// The case a text search runs in, for a failure's message.
std::string search_case(std::uint32_t seed, Order order, const char* search, SelectionMode mode) {
    return "seed " + std::to_string(seed) + (order == Order::Sorted ? ", sorted" : "") + ", \"" +
           search + "\", mode " + std::to_string(static_cast<int>(mode));
}

// Date limits around the random catalogs' dates (07-Feb-93, and 31-Dec-99 with 01-Jan-00).
constexpr long kLimits[] = {19930206, 19930207, 19930208, 19991231, 20000101, 20000102};

TEST(SelectionPaths, ADateIsDecidedByTheRecordAsByTheReadPage) {
    long qualified = 0;
    long passed_over = 0;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        for (const Order order : kOrders) {
            for (const bool newer : {true, false}) {
                for (const long limit : kLimits) {
                    SCOPED_TRACE(testing::Message()
                                 << "seed " << seed << (order == Order::Sorted ? ", sorted" : "")
                                 << (newer ? ", newer than " : ", older than ") << limit);
                    IndexedCatalog files(seed, 6000, order);
                    Selection dates;
                    dates.on = true;
                    dates.newer = newer;
                    dates.older = !newer;
                    dates.date_limit = limit;
                    EntryPage quick;
                    EntryPage plain;
                    while (read_next_record(files.index_file, files.index,
                                            files.names.index.full_name,
                                            files.reporter) == RecordRead::Read) {
                        const PageFetch decided =
                            fetch_page(files.source(), files.index, dates, quick, files.reporter);
                        // The plain way: the whole page read, then tested.
                        ASSERT_EQ(fetch_page(files.source(), files.index, Selection{}, plain,
                                             files.reporter),
                                  PageFetch::Qualifies);
                        const bool qualifies_plainly = qualifies(dates, files.index, plain);
                        ASSERT_EQ(decided, qualifies_plainly ? PageFetch::Qualifies
                                                             : PageFetch::DoesNotQualify)
                            << files.index.record_text;
                        if (qualifies_plainly) {
                            ++qualified;
                            EXPECT_EQ(quick.lines, plain.lines);
                            EXPECT_EQ(quick.continued, plain.continued);
                        } else {
                            ++passed_over;
                        }
                    }
                    EXPECT_TRUE(files.reporter.file_errors.empty());
                }
            }
        }
    }
    EXPECT_GT(qualified, 0);
    EXPECT_GT(passed_over, 0);
}

// Search strings for the random catalogs: found in some entries, in none, in every one; one
// that only a joined long line holds ("XY" over the cut behind 99 x), ones with blanks (which
// may reach over a line break), lower case (never found: the search text is upper case), empty.
const char* const kSearches[] = {
    "PASCAL", "LIB:4", "NOWHERE", "[", "XY", "XXXY", "ZZ", "FREEWARE PASCAL", "E   TITLE", "x", "",
};

TEST(SelectionPaths, AnEntryTestedWithoutItsPageQualifiesAsItsPage) {
    long qualified = 0;
    long passed_over = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        for (const Order order : kOrders) {
            IndexedCatalog files(seed, 8000, order);
            for (const char* search : kSearches) {
                for (const SelectionMode mode :
                     {SelectionMode::Matching, SelectionMode::NonMatching}) {
                    for (const std::size_t rows : {std::size_t{22}, std::size_t{2}}) {
                        SCOPED_TRACE(testing::Message() << search_case(seed, order, search, mode)
                                                        << ", rows " << rows);
                        const Selection selection = text_selection(search, mode);
                        ASSERT_EQ(files.index_file.rewind(), IndexSeek::Moved);
                        EntryPage tested;
                        EntryPage plain;
                        while (read_next_record(files.index_file, files.index,
                                                files.names.index.full_name,
                                                files.reporter) == RecordRead::Read) {
                            const PageFetch quick = test_entry(files.source(rows), files.index,
                                                               selection, tested, files.reporter);
                            const PageFetch page = fetch_page(files.source(rows), files.index,
                                                              selection, plain, files.reporter);
                            ASSERT_EQ(quick, page) << files.index.record_text;
                            (page == PageFetch::Qualifies ? qualified : passed_over) += 1;
                        }
                    }
                }
            }
            EXPECT_TRUE(files.reporter.file_errors.empty());
        }
    }
    EXPECT_GT(qualified, 0);
    EXPECT_GT(passed_over, 0);
}

// After A, Extract and Move read an entry once for its test and for the destination: the same
// answers and the same destination as the test, then the append, give.
TEST(SelectionPaths, AnEntryTestedAsItIsAppendedIsTheEntryTestedThenAppended) {
    long qualified = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        for (const Order order : kOrders) {
            IndexedCatalog files(seed, 8000, order);
            platform::TextReader second;
            ASSERT_TRUE(second.open(files.names.catalog.full_name));
            for (const char* search : kSearches) {
                for (const SelectionMode mode :
                     {SelectionMode::Matching, SelectionMode::NonMatching}) {
                    for (const std::size_t rows :
                         {std::size_t{22}, std::size_t{2}, std::size_t{0}}) {
                        SCOPED_TRACE(testing::Message() << search_case(seed, order, search, mode)
                                                        << ", rows " << rows);
                        const Selection selection = text_selection(search, mode);
                        const std::string once_name = files.dir / "ONCE.TXT";
                        const std::string twice_name = files.dir / "TWICE.TXT";
                        std::filesystem::remove(once_name);
                        std::filesystem::remove(twice_name);
                        DestinationFile once;
                        DestinationFile twice;
                        ASSERT_TRUE(once.open(once_name));
                        ASSERT_TRUE(twice.open(twice_name));
                        EntryLines lines(files.catalog, files.table);
                        EntryLines second_lines(second, files.table);
                        const CatalogSource second_source{second, files.names.catalog.full_name,
                                                          files.table, rows};
                        EntryPage page;
                        ASSERT_EQ(files.index_file.rewind(), IndexSeek::Moved);
                        while (read_next_record(files.index_file, files.index,
                                                files.names.index.full_name,
                                                files.reporter) == RecordRead::Read) {
                            const TestedEntry tested =
                                test_and_append(files.source(rows), lines, files.index, selection,
                                                page, once, files.reporter);
                            const PageFetch fetch = test_entry(second_source, files.index,
                                                               selection, page, files.reporter);
                            ASSERT_EQ(tested.fetch, fetch) << files.index.record_text;
                            ASSERT_EQ(tested.append, AppendResult::Done);
                            if (fetch == PageFetch::Qualifies) {
                                ++qualified;
                                ASSERT_EQ(append_entry(second_lines, files.index.offset, twice,
                                                       /*hold=*/true),
                                          AppendResult::Done);
                            }
                        }
                        EXPECT_TRUE(once.close());
                        EXPECT_TRUE(twice.close());
                        EXPECT_EQ(read_file(once_name), read_file(twice_name));
                    }
                }
            }
            EXPECT_TRUE(files.reporter.file_errors.empty());
        }
    }
    EXPECT_GT(qualified, 0);
}

// What a run left: the index file, the destination, and what it told.
struct RunOutcome {
    std::string index;
    std::string destination;
    std::string notice;
    std::optional<long> entry_count;
    long count_shown = 0;

    bool operator==(const RunOutcome&) const = default;
};

// One run of the selection engine on the test back end, the index as given.
RunOutcome run_keys(IndexedCatalog& files, const std::string& index, EditOperation operation,
                    const Selection& selection, const std::string& keys) {
    const std::string index_file = platform::resolve_name(files.names.index.full_name);
    test::write_file(index_file, index);
    const std::string destination_name = files.dir / "OUT.TXT";
    std::filesystem::remove(destination_name);
    kit::TestBackend backend(keys);
    kit::Screen screen(backend);
    Frame frame(screen);
    Settings settings;
    LoadedCatalog loaded;
    loaded.table = files.table;
    loaded.loaded = true;
    loaded.entry_count = loaded.entry_total = files.entries;
    FileNames names = files.names;
    names.work = FileSpec::from_full_name(files.dir / "TARVIX.$$W");
    names.destination = FileSpec::from_full_name(destination_name);
    EditContext edit{frame, names, settings, loaded};
    CriticalError critical([] { return PrinterChoice::Abort; });
    DestinationFile destination;
    if (operation != EditOperation::Delete) {
        EXPECT_TRUE(destination.open(destination_name));
    }
    const CommandResult result =
        run_selection({edit, critical, operation, selection,
                       operation != EditOperation::Delete ? &destination : nullptr});
    destination.close();
    RunOutcome outcome{read_file(index_file), read_file(destination_name), result.notice,
                       result.entry_count, frame.entry_count_shown};
    test::write_file(index_file, index);
    return outcome;
}

// A at the first match takes every later qualifying entry without its page; Y to each takes
// them through their pages. Both leave the same index, destination, count and message.
TEST(SelectionPaths, TakingAllAfterAIsAnsweringYToEach) {
    const char* const searches[] = {"PASCAL", "LIB:4", "XY", "FREEWARE PASCAL"};
    long runs_taking = 0;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        for (const Order order : kOrders) {
            IndexedCatalog files(seed, 12'000, order);
            const std::string index =
                read_file(platform::resolve_name(files.names.index.full_name));
            for (const char* search : searches) {
                for (const SelectionMode mode :
                     {SelectionMode::Matching, SelectionMode::NonMatching}) {
                    const Selection selection = text_selection(search, mode);
                    // The Y answers: one for each entry that qualifies.
                    std::string each;
                    ASSERT_EQ(files.index_file.rewind(), IndexSeek::Moved);
                    EntryPage page;
                    while (read_next_record(files.index_file, files.index,
                                            files.names.index.full_name,
                                            files.reporter) == RecordRead::Read) {
                        if (fetch_page(files.source(), files.index, selection, page,
                                       files.reporter) == PageFetch::Qualifies)
                            each += "y ";
                    }
                    for (const EditOperation operation :
                         {EditOperation::Delete, EditOperation::Extract, EditOperation::Move}) {
                        SCOPED_TRACE(testing::Message()
                                     << search_case(seed, order, search, mode) << ", operation "
                                     << static_cast<int>(operation));
                        const RunOutcome all = run_keys(files, index, operation, selection, "a");
                        const RunOutcome asked = run_keys(files, index, operation, selection, each);
                        EXPECT_EQ(all, asked);
                        if (all.notice.find("ed 0 entries.") == std::string::npos)
                            ++runs_taking;
                    }
                }
            }
        }
    }
    EXPECT_GT(runs_taking, 50);
}

// The entry as one write per entry put it out before entries were gathered: each line's pieces
// joined, cleaned, ended with CR LF.
std::string plain_entry_text(EntryLines& lines, std::int64_t offset) {
    EXPECT_TRUE(lines.start(offset));
    std::string text;
    std::string line;
    bool open_line = false;
    platform::TextLine piece;
    while (lines.next(piece) == EntryLine::Line) {
        line.append(piece.text);
        open_line = !piece.has_end;
        if (!open_line) {
            clean_line(line);
            text += line + "\r\n";
            line.clear();
        }
    }
    if (open_line) {
        clean_line(line);
        text += line + "\r\n";
    }
    return text;
}

// Destinations before the run: none, one closed by Ctrl-Z bytes, one whose last line has no end.
struct Before {
    const char* name;
    const char* text; // nullptr: no file
};
constexpr Before kBefore[] = {
    {"no file", nullptr}, {"Ctrl-Z", "kept\r\n\x1a\x1a"}, {"no line end", "kept"}};

TEST(SelectionPaths, GatheredEntriesGoOutAsOneWriteEachPutThem) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        for (const Order order : kOrders) {
            for (const Before& before : kBefore) {
                SCOPED_TRACE(testing::Message()
                             << "seed " << seed << (order == Order::Sorted ? ", sorted" : "")
                             << ", " << before.name);
                // Catalogs larger than one gathering, now and then.
                IndexedCatalog files(seed, seed % 4 == 0 ? kLarge + 300'000 : 20'000, order);
                const std::string one_each = files.dir / "ONE.TXT";
                const std::string gathered = files.dir / "ALL.TXT";
                if (before.text != nullptr) {
                    test::write_file(one_each, before.text);
                    test::write_file(gathered, before.text);
                }
                DestinationFile one_each_file;
                DestinationFile gathered_file;
                ASSERT_TRUE(one_each_file.open(one_each));
                ASSERT_TRUE(gathered_file.open(gathered));
                std::mt19937 random(seed);
                std::string plain;
                long taken = 0;
                EntryLines lines(files.catalog, files.table);
                while (read_next_record(files.index_file, files.index, files.names.index.full_name,
                                        files.reporter) == RecordRead::Read) {
                    if (random() % 3 == 0)
                        continue; // an entry that does not qualify
                    ++taken;
                    const std::int64_t offset = files.index.offset;
                    plain += plain_entry_text(lines, offset);
                    ASSERT_EQ(append_entry(lines, offset, one_each_file), AppendResult::Done);
                    ASSERT_EQ(append_entry(lines, offset, gathered_file, /*hold=*/true),
                              AppendResult::Done);
                }
                EXPECT_TRUE(one_each_file.close());
                EXPECT_TRUE(gathered_file.close());
                ASSERT_GT(taken, 0);
                // The old text keeps its last line, ended; its Ctrl-Z bytes go.
                const std::string kept = before.text == nullptr ? "" : "kept\r\n";
                EXPECT_EQ(read_file(one_each), kept + plain);
                EXPECT_EQ(read_file(gathered), read_file(one_each));
            }
        }
    }
}

// A run takes an entry after reading its page, and so reads it again from a little behind where
// the reader stands; whatever the reader's buffer then holds (small blocks refill inside nearly
// every page), the entry copied is the one a reader opened for it alone reads.
TEST(SelectionPaths, AnEntryTakenAfterItsPageIsTheEntryAFreshReaderReads) {
    long taken_entries = 0;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        for (const Order order : kOrders) {
            for (const std::size_t block : {std::size_t{256}, std::size_t{4096}, std::size_t{0}}) {
                SCOPED_TRACE(testing::Message()
                             << "seed " << seed << (order == Order::Sorted ? ", sorted" : "")
                             << ", block " << block);
                IndexedCatalog files(seed, 30'000, order);
                platform::TextReader catalog =
                    block == 0 ? platform::TextReader() : platform::TextReader(block);
                ASSERT_TRUE(catalog.open(files.names.catalog.full_name));
                const CatalogSource source{catalog, files.names.catalog.full_name, files.table, 22};
                const std::string taken_name = files.dir / "TAKEN.TXT";
                DestinationFile taken;
                ASSERT_TRUE(taken.open(taken_name));
                EntryLines lines(catalog, files.table);
                EntryPage page;
                std::string plain;
                while (read_next_record(files.index_file, files.index, files.names.index.full_name,
                                        files.reporter) == RecordRead::Read) {
                    ASSERT_EQ(fetch_page(source, files.index, Selection{}, page, files.reporter),
                              PageFetch::Qualifies);
                    ASSERT_EQ(append_entry(lines, files.index.offset, taken, /*hold=*/true),
                              AppendResult::Done);
                    ++taken_entries;
                    platform::TextReader alone;
                    ASSERT_TRUE(alone.open(files.names.catalog.full_name));
                    EntryLines alone_lines(alone, files.table);
                    plain += plain_entry_text(alone_lines, files.index.offset);
                }
                EXPECT_TRUE(taken.close());
                EXPECT_EQ(read_file(taken_name), plain);
                EXPECT_TRUE(files.reporter.file_errors.empty());
            }
        }
    }
    EXPECT_GT(taken_entries, 100);
}

// Another program cuts the catalog short while a run has it open: an entry whose offset now lies
// at the end of the text is a read failure, never an empty entry counted as taken.
TEST(SelectionPaths, AnEntryCutOffTheCatalogIsAReadFailure) {
    IndexedCatalog files(1, 20'000, Order::Catalog);
    IndexRecord last;
    while (read_next_record(files.index_file, files.index, files.names.index.full_name,
                            files.reporter) == RecordRead::Read) {
        last = files.index;
    }
    ASSERT_GT(last.offset, 0);
    std::filesystem::resize_file(platform::resolve_name(files.names.catalog.full_name),
                                 static_cast<std::uintmax_t>(last.offset));
    platform::TextReader cut;
    ASSERT_TRUE(cut.open(files.names.catalog.full_name));
    const CatalogSource source{cut, files.names.catalog.full_name, files.table, 22};
    EntryLines lines(cut, files.table);
    const std::string out_name = files.dir / "OUT.TXT";
    test::write_file(out_name, "kept\r\n");
    DestinationFile out;
    ASSERT_TRUE(out.open(out_name));

    EXPECT_EQ(append_entry(lines, last.offset, out), AppendResult::ReadFailed);
    EXPECT_EQ(append_entry(lines, last.offset, out, /*hold=*/true), AppendResult::ReadFailed);
    struct Case {
        Selection selection;
        TestedEntry expected;
    };
    const Case cases[] = {
        // Nothing to search holds no match: the entry is passed over, as its empty page is.
        {text_selection("ZZZ", SelectionMode::Matching), {PageFetch::DoesNotQualify}},
        {text_selection("ZZZ", SelectionMode::NonMatching),
         {PageFetch::Qualifies, AppendResult::ReadFailed}},
        {text_selection("TWO WORDS", SelectionMode::NonMatching),
         {PageFetch::Qualifies, AppendResult::ReadFailed}},
        {Selection{}, {PageFetch::Qualifies, AppendResult::ReadFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "search \"" << c.selection.search << "\", mode "
                                        << static_cast<int>(c.selection.mode));
        EntryPage page;
        const TestedEntry tested =
            test_and_append(source, lines, last, c.selection, page, out, files.reporter);
        EXPECT_EQ(tested.fetch, c.expected.fetch);
        EXPECT_EQ(tested.append, c.expected.append);
    }
    EXPECT_TRUE(out.close());
    EXPECT_EQ(read_file(out_name), "kept\r\n");
}

// Appends the entries to a destination on a small disk until a write fails; what the file holds
// then.
std::string fill_small_disk(IndexedCatalog& files, bool hold) {
    test::SmallDisk disk(16 * 4096);
    if (!disk.mounted())
        return {};
    const std::string name = disk / "OUT.TXT";
    DestinationFile out;
    EXPECT_TRUE(out.open(name));
    EXPECT_EQ(
        files.index_file.open(files.names.index.full_name, IndexFile::Mode::Read, files.reporter),
        IndexOpen::Opened);
    EntryLines lines(files.catalog, files.table);
    bool failed = false;
    while (!failed && read_next_record(files.index_file, files.index, files.names.index.full_name,
                                       files.reporter) == RecordRead::Read) {
        failed = append_entry(lines, files.index.offset, out, hold) == AppendResult::WriteFailed;
    }
    failed = !out.close() || failed;
    EXPECT_TRUE(failed) << "the disk took every entry";
    return read_file(name);
}

TEST(SelectionPaths, AFullDiskKeepsTheWholeEntriesOneWriteEachKept) {
    IndexedCatalog files(3, kLarge + 300'000, Order::Catalog);
    const std::string one_each = fill_small_disk(files, false);
    if (one_each.empty())
        GTEST_SKIP() << "no small disk can be mounted here";
    EXPECT_EQ(fill_small_disk(files, true), one_each);
}

} // namespace
} // namespace tarv::workbench
