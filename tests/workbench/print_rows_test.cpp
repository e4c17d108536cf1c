// Print and Print using take each entry's rows straight from the catalog reader; what they put
// out is byte for byte what the entry pages give, fetched with a plain seek each and laid out
// row by row as the print's layout says (the plain path), on messy
// catalogs in catalog order, in the shuffled order a sort leaves, and with the catalog cut short
// after it was indexed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/template_reader.hpp"
#include "platform/printer.hpp"
#include "support/catalog_names.hpp"
#include "support/random_catalog.hpp"
#include "support/recording_reporter.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/catalog_printer.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/catalog/index_reader.hpp"
#include "workbench/catalog/pages_file.hpp"

namespace tarv::workbench {
namespace {

class PrintRows : public ::testing::Test {
protected:
    PrintRows() : names(test::catalog_names(dir.path())), port("TARVEN_LPT1", dir / "lpt1.prn") {
        const std::string tpl = std::string(TARV_BIN_DIR) + "/TARVSTD.TPL";
        platform::TextReader stream;
        EXPECT_TRUE(stream.open(tpl));
        EXPECT_EQ(read_template(stream, tpl, table, reporter), TemplateRead::Complete);
    }

    CatalogPagesSource source() const {
        return {names.index.full_name, names.catalog.full_name, table, kWholeEntry};
    }

    // The catalog indexed, its index records in the order asked for.
    void index_catalog(const std::string& text, bool shuffled, std::mt19937& random) {
        test::write_file(dir / "LIB.CAT", text);
        IndexFile index;
        ASSERT_EQ(build_index({names, table, index, reporter}).result, BuildResult::Done);
        index.close();
        std::vector<std::string> records = test::index_records(test::read_file(dir / "TARVIX.$"));
        if (shuffled)
            std::shuffle(records.begin(), records.end(), random);
        std::string index_file;
        for (const std::string& r : records)
            index_file += r;
        test::write_file(dir / "TARVIX.$", index_file);
    }

    std::string print(int page_length) {
        std::filesystem::remove(dir / "lpt1.prn");
        CriticalError critical([] { return PrinterChoice::Abort; });
        EXPECT_EQ(print_catalog({"LPT1", page_length, source(), critical, reporter, {}}),
                  PrintEnd::Printed);
        return test::read_file(dir / "lpt1.prn");
    }

    // Each entry's page as the views fetch it, read with a plain seek for each record, handed to
    // on_page(rows) whatever the fetch met (a read error leaves the rows read before it).
    template <class OnPage>
    void for_each_page(OnPage&& on_page) {
        IndexFile index;
        ASSERT_EQ(index.open(names.index.full_name, IndexFile::Mode::Read, reporter),
                  IndexOpen::Opened);
        platform::TextReader catalog;
        ASSERT_TRUE(catalog.open(names.catalog.full_name));
        const CatalogSource pages{catalog, names.catalog.full_name, table, kWholeEntry};
        const Selection none;
        IndexRecord record;
        EntryPage page;
        while (read_next_record(index, record, names.index.full_name, reporter) ==
               RecordRead::Read) {
            fetch_page(pages, record, none, page, reporter);
            on_page(page.lines);
        }
    }

    // The pages put out as the print's layout says: CR CR LF before every row but a page's
    // first, CR FF after the row that fills a page, FF at the end.
    std::string print_pages(int page_length) {
        std::string out;
        int on_page = 0;
        for_each_page([&](const std::vector<std::string>& rows) {
            for (const std::string& row : rows) {
                if (on_page != 0)
                    out += "\r\r\n";
                out += row;
                if (++on_page >= page_length) {
                    on_page = 0;
                    out += "\r\f";
                }
            }
        });
        return out + "\f";
    }

    std::string print_using() {
        const std::string file = dir / "TARVIX.$$W";
        EXPECT_TRUE(write_pages_file(source(), file, reporter));
        return test::read_file(file);
    }

    // The pages' rows, each ended with CR LF.
    std::string print_using_pages() {
        std::string out;
        for_each_page([&](const std::vector<std::string>& rows) {
            for (const std::string& row : rows)
                out += row + "\r\n";
        });
        return out;
    }

    test::TempDir dir;
    FileNames names;
    TemplateTable table;
    test::RecordingReporter reporter;
    test::ScopedEnv port;
};

TEST_F(PrintRows, PrintAndPrintUsingPutOutWhatThePagesWrittenRowByRowDo) {
    enum class Change { None, Shuffled, ShuffledAndCut };
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        // Some catalogs print to several times the port's buffer; some entries fill it alone.
        std::string text = test::random_catalog(random, seed % 4 == 0 ? 600'000 : 1000 * seed);
        for (std::size_t at = text.find("Title"); at != std::string::npos;
             at = text.find("Title", at + 5000)) {
            if (random() % 3 == 0)
                text.insert(at + 5,
                            std::string(500 + random() % (seed == 4 ? 400'000 : 6000), 'w'));
        }
        for (const Change change : {Change::None, Change::Shuffled, Change::ShuffledAndCut}) {
            index_catalog(text, change != Change::None, random);
            if (change == Change::ShuffledAndCut)
                std::filesystem::resize_file(dir / "LIB.CAT", text.size() / 2);
            for (const int page_length : {0, 1, 7, 60}) {
                ASSERT_EQ(print(page_length), print_pages(page_length))
                    << "seed " << seed << ", page length " << page_length;
            }
            ASSERT_EQ(print_using(), print_using_pages()) << "seed " << seed;
        }
    }
}

} // namespace
} // namespace tarv::workbench
