// Entries read ahead a window at a time: the catalog reader hands out, after the window put an
// entry's bytes in it, the very lines a plain seek to the entry gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/entry_scanner.hpp"
#include "common/template_reader.hpp"
#include "support/catalog_names.hpp"
#include "support/random_catalog.hpp"
#include "support/recording_reporter.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/entry_lines.hpp"
#include "workbench/catalog/entry_window.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/index_reader.hpp"

namespace tarv::workbench {
namespace {

// A catalog of at least `bytes` bytes, of random catalogs one after another, with no Ctrl-Z to
// end the text early: several windows' worth of entries.
std::string catalog_of_many_entries(std::mt19937& random, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += test::random_catalog(random, 100'000) + "\r\n";
    std::erase(text, '\x1a');
    return text;
}

class EntryWindowTest : public ::testing::Test {
protected:
    EntryWindowTest() {
        names = test::catalog_names(dir.path());
        const std::string path = std::string(TARV_BIN_DIR) + "/TARVSTD.TPL";
        platform::TextReader tpl;
        EXPECT_TRUE(tpl.open(path));
        EXPECT_EQ(read_template(tpl, path, table, reporter), TemplateRead::Complete);
    }
    std::vector<std::string> index_catalog(const std::string& text) {
        test::write_file(dir / "LIB.CAT", text);
        IndexFile index;
        EXPECT_EQ(build_index({names, table, index, reporter}).result, BuildResult::Done);
        index.close();
        return test::index_records(test::read_file(dir / "TARVIX.$"));
    }
    // The records as the index, in their order.
    void write_index(const std::vector<std::string>& records) {
        std::string index_file;
        for (const std::string& r : records)
            index_file += r;
        test::write_file(dir / "TARVIX.$", index_file);
    }
    // Each entry of the index read through the window, or with a plain seek each: line by line
    // as a page is (written down with where each line stands and how it ends), or skimming
    // past the lines that cannot begin an entry as the save writer does (the bytes it copies;
    // where a run of them stops depends on the bytes the reader holds, and is not written down).
    // With `drop_every`, the window is given up before every drop_every-th record, as a run that
    // waited on the user gives it up.
    std::string read_entries(bool through_window, bool skimming, std::size_t drop_every = 0) {
        IndexFile index;
        EXPECT_EQ(index.open(names.index.full_name, IndexFile::Mode::Read, reporter),
                  IndexOpen::Opened);
        platform::TextReader catalog;
        EXPECT_TRUE(catalog.open(names.catalog.full_name));
        EntryWindow window(index, catalog);
        EntryLines lines(catalog, table);
        IndexRecord plain;
        std::string out;
        for (std::size_t n = 1;; ++n) {
            if (through_window && drop_every != 0 && n % drop_every == 0) {
                EXPECT_TRUE(window.drop());
            }
            const RecordRead read =
                through_window ? read_next_record(window, names.index.full_name, reporter)
                               : read_next_record(index, plain, names.index.full_name, reporter);
            if (read != RecordRead::Read)
                break;
            const IndexRecord& record = through_window ? window.record() : plain;
            out += "\nentry " + std::to_string(record.offset) + "\n";
            if (!lines.start(record.offset)) {
                out += "cannot start\n";
                continue;
            }
            platform::TextLine line;
            for (;;) {
                if (skimming)
                    out += lines.skim();
                const EntryLine status = lines.next(line);
                if (status == EntryLine::ReadError)
                    out += "read error\n";
                if (status != EntryLine::Line)
                    break;
                if (!skimming) {
                    out += std::to_string(line.start) + "-" + std::to_string(line.next) + " " +
                           (line.has_end ? "E" : "-") + (line.continues ? "C" : "-") + " ";
                }
                out += line.raw;
            }
        }
        return out;
    }

    test::TempDir dir;
    FileNames names;
    TemplateTable table;
    test::RecordingReporter reporter;
};

// On catalogs with every kind of line end, Ctrl-Z, lines of thousands of characters and no final
// line end; in catalog order, in the shuffled order a sort leaves, and with the catalog cut
// short by another program after it was indexed. Some catalogs hold more entries than a window.
TEST_F(EntryWindowTest, EntriesReadAheadAreTheLinesAPlainSeekReads) {
    enum class Change { None, Shuffled, ShuffledAndCut };
    for (unsigned seed = 1; seed <= 24; ++seed) {
        std::mt19937 random(seed);
        std::string text =
            test::random_catalog(random, seed % 8 == 0 ? 2'500'000 : 1500 + 400 * seed);
        for (std::size_t at = text.find("Title"); at != std::string::npos;
             at = text.find("Title", at + 5000)) {
            if (random() % 3 == 0)
                text.insert(at + 5, std::string(500 + random() % 6000, 'w'));
        }
        for (const Change change : {Change::None, Change::Shuffled, Change::ShuffledAndCut}) {
            std::vector<std::string> records = index_catalog(text);
            if (change != Change::None)
                std::shuffle(records.begin(), records.end(), random);
            write_index(records);
            if (change == Change::ShuffledAndCut)
                std::filesystem::resize_file(dir / "LIB.CAT", text.size() / 2);
            for (const bool skimming : {false, true}) {
                const std::string plain = read_entries(false, skimming);
                ASSERT_EQ(read_entries(true, skimming), plain) << "seed " << seed;
            }
        }
    }
}

// A reader that gives the window up goes on reading the index one record at a time just behind
// the record handed out last, whether the window was full, ended with the index, or was
// never filled; giving it up again changes nothing.
TEST_F(EntryWindowTest, AfterTheWindowIsGivenUpTheIndexGoesOnBehindTheLastRecordHandedOut) {
    std::mt19937 random(5);
    const std::string text = catalog_of_many_entries(random, 2'500'000);
    std::vector<std::string> records = index_catalog(text);
    ASSERT_GT(records.size(), EntryWindow::kBatchRecords + 10);
    std::shuffle(records.begin(), records.end(), random);
    write_index(records);
    const std::size_t total = records.size();
    for (const std::size_t through_window :
         {std::size_t{0}, std::size_t{1}, std::size_t{17}, EntryWindow::kBatchRecords,
          EntryWindow::kBatchRecords + 3, 2 * EntryWindow::kBatchRecords + 5, total - 1, total}) {
        IndexFile index;
        ASSERT_EQ(index.open(names.index.full_name, IndexFile::Mode::Read, reporter),
                  IndexOpen::Opened);
        platform::TextReader catalog;
        ASSERT_TRUE(catalog.open(names.catalog.full_name));
        EntryWindow window(index, catalog);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < through_window; ++i) {
            ASSERT_EQ(window.next(), IndexRead::Record);
            seen.push_back(window.record().record_text);
        }
        if (through_window == total) {
            EXPECT_EQ(window.next(), IndexRead::End);
        }
        ASSERT_TRUE(window.drop());
        ASSERT_TRUE(window.drop());
        IndexRecord record;
        while (index.read_next(record) == IndexRead::Record)
            seen.push_back(record.record_text);
        ASSERT_EQ(seen.size(), total) << through_window;
        for (std::size_t i = 0; i < total; ++i)
            ASSERT_EQ(seen[i].substr(0, kIndexRecordLength),
                      records[i].substr(0, kIndexRecordLength))
                << through_window << " " << i;
    }
}

// A window given up and then read through again (as a run that waited on the user goes on)
// hands out the entries a plain seek reads, batch after batch, on the same reader threads.
TEST_F(EntryWindowTest, AWindowGivenUpAndReadAgainGivesThePlainLines) {
    std::mt19937 random(11);
    const std::string text = catalog_of_many_entries(random, 2'000'000);
    std::vector<std::string> records = index_catalog(text);
    std::shuffle(records.begin(), records.end(), random);
    write_index(records);
    ASSERT_GT(records.size(), 3 * EntryWindow::kBatchRecords);
    EXPECT_EQ(read_entries(true, false, 700), read_entries(false, false));
}

// A test set on the window is put to the entries read ahead from then on, on the threads that
// read them, and tells what it tells on the program's own reader after a plain seek: here
// whether the entry's first four lines hold an "A", read on in the file past the bytes read
// ahead for an entry longer than those. Records read ahead before the test was set (the batch
// handed out, and the one read while it is) go untested.
TEST_F(EntryWindowTest, ATestSetOnTheWindowTellsWhatItTellsAfterAPlainSeek) {
    std::mt19937 random(23);
    std::string text = catalog_of_many_entries(random, 2'000'000);
    for (std::size_t at = text.find("Title"); at != std::string::npos;
         at = text.find("Title", at + 20'000))
        text.insert(at + 5, std::string(3000, 'w'));
    std::vector<std::string> records = index_catalog(text);
    std::shuffle(records.begin(), records.end(), random);
    write_index(records);
    const auto test = [](platform::TextReader& catalog, const IndexRecord& record, std::string&) {
        if (!catalog.seek(static_cast<std::uint64_t>(record.offset)))
            return EntryVerdict::Untested;
        platform::TextLine line;
        for (int n = 0; n < 4 && catalog.read_line(line, 5000) == platform::ReadStatus::Line; ++n) {
            if (line.text.find('A') != std::string_view::npos)
                return EntryVerdict::Qualifies;
        }
        return EntryVerdict::DoesNotQualify;
    };
    IndexFile index;
    ASSERT_EQ(index.open(names.index.full_name, IndexFile::Mode::Read, reporter),
              IndexOpen::Opened);
    platform::TextReader catalog;
    ASSERT_TRUE(catalog.open(names.catalog.full_name));
    platform::TextReader plain;
    ASSERT_TRUE(plain.open(names.catalog.full_name));
    EntryWindow window(index, catalog);
    std::size_t told[3] = {0, 0, 0};
    for (std::size_t n = 0;
         read_next_record(window, names.index.full_name, reporter) == RecordRead::Read; ++n) {
        if (n == 100)
            window.set_test(test, true);
        const EntryVerdict verdict = window.verdict();
        ++told[static_cast<int>(verdict)];
        if (n < 2 * EntryWindow::kBatchRecords) {
            ASSERT_EQ(verdict, EntryVerdict::Untested) << n;
        } else {
            std::string left;
            ASSERT_EQ(verdict, test(plain, window.record(), left)) << n;
        }
    }
    EXPECT_GT(told[static_cast<int>(EntryVerdict::Qualifies)], 100u);
    EXPECT_GT(told[static_cast<int>(EntryVerdict::DoesNotQualify)], 100u);
}

} // namespace
} // namespace tarv::workbench
