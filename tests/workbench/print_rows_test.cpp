// Print and Print using take each entry's rows straight from the catalog reader; what they put
// out is byte for byte what the entry pages give, written row by row (the plain path), on messy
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
#include "workbench/catalog/index_builder.hpp"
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

    // Each entry's page fetched whole, then its rows written one by one.
    std::string print_pages(int page_length) {
        const std::string file = dir / "plain.prn";
        std::filesystem::remove(file);
        CriticalError critical([] { return PrinterChoice::Abort; });
        {
            platform::PrinterStream out;
            EXPECT_TRUE(out.open(platform::PrinterDevice{file, true}));
            CatalogPages pages(source(), reporter);
            EXPECT_TRUE(pages.open());
            PagedPrinter printer(out, critical, page_length);
            while (pages.next())
                EXPECT_TRUE(printer.write_rows(pages.lines()));
            EXPECT_TRUE(printer.finish());
        }
        return test::read_file(file);
    }

    std::string print_using() {
        const std::string file = dir / "TARVIX.$$W";
        EXPECT_TRUE(write_pages_file(source(), file, reporter));
        return test::read_file(file);
    }

    std::string print_using_pages() {
        platform::TextWriter out;
        EXPECT_TRUE(out.open(dir / "plain.txt"));
        CatalogPages pages(source(), reporter);
        EXPECT_TRUE(pages.open());
        while (pages.next()) {
            for (const std::string& row : pages.lines())
                EXPECT_TRUE(out.write(row) && out.write("\n"));
        }
        EXPECT_TRUE(out.close());
        return test::read_file(dir / "plain.txt");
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
