// catexport's command line, its statuses and messages, and what it leaves on bad input.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catexport/catalog_exporter.hpp"
#include "common/console_reporter.hpp"
#include "support/catexport_run.hpp"
#include "support/ordinary_user.hpp"
#include "support/run_program.hpp"
#include "support/standard_entries.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"

namespace tarv::test {
namespace {

using ::testing::HasSubstr;

class CatexportProgram : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(dir / "A.CAT",
                   entry_text({}, {"Title: first"}) + entry_text({.name = "B.ZIP/Bin"}));
        write_file(dir / "BAD.CAT", entry_text({.date = "5-Feb-93"}));
        write_file(dir / "NONE.CAT", "no entries here\r\n");
        write_file(dir / "OLD.csv", "old contents\r\n");
    }
    std::string at(const char* name) const { return dir / name; }
    TempDir dir;
};

TEST_F(CatexportProgram, CountsEachCatalogOnTheClosingLines) {
    const ExportRun run = run_catexport({at("A.CAT"), at("BAD.CAT")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.messages, at("A.CAT") + ": 2 entries exported, 0 rejected.\n" + at("BAD.CAT") +
                                ": 0 entries exported, 1 rejected.\n");
    EXPECT_THAT(run.data, HasSubstr("\r\n" + at("A.CAT") + ",0,12,TOOLS,ZIP,Bin,"));
}

struct BadInput {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string message;
};

// Each refusal: its status, its message, and the output file as it was before the run.
TEST_F(CatexportProgram, BadInputIsRefusedAndLeavesTheOutputAsItWas) {
    std::filesystem::create_directory(dir / "DIR");
    ASSERT_EQ(::mkfifo((dir / "FIFO").c_str(), 0600), 0);
    const std::string out = at("OLD.csv");
    const std::vector<BadInput> cases = {
        {"no catalog", {"-o", out}, 4, "catexport: no catalog named\n"},
        {"an unknown option", {"-x", at("A.CAT")}, 4, "catexport: unknown option -x\n"},
        {"an unknown format", {"-f", "xml", at("A.CAT")}, 4, "catexport: unknown format xml"},
        {"a database without -o", {"-f", "sqlite", at("A.CAT")}, 4, "name it with -o"},
        {"--unique on standard input", {"--unique", "-o", out, "-"}, 4, "cannot be read twice"},
        {"a missing catalog",
         {"-o", out, at("A.CAT"), at("GONE.CAT")},
         8,
         "ERROR opening " + at("GONE.CAT") + "\n"},
        {"a directory as catalog", {"-o", out, at("DIR")}, 8, "ERROR opening " + at("DIR")},
        {"a FIFO as catalog", {"-o", out, at("FIFO")}, 8, at("FIFO") + " is not a regular file"},
        {"the output is a catalog",
         {"-o", at("A.CAT"), at("BAD.CAT"), dir.path() + "/./A.CAT"},
         8,
         "ERROR " + at("A.CAT") + " is one of the catalogs read. Nothing exported.\n"},
        {"a directory as output", {"-o", at("DIR"), at("A.CAT")}, 8, "ERROR opening " + at("DIR")},
        {"a full disk",
         {"-o", "/dev/full", at("A.CAT")},
         8,
         "ERROR writing /dev/full. Disk full?\n"},
        {"a database on a device",
         {"-f", "sqlite", "-o", "/dev/full", at("A.CAT")},
         8,
         "/dev/full is not a regular file"},
        {"a database over a file that is none",
         {"-f", "sqlite", "--append", "-o", out, at("A.CAT")},
         8,
         "ERROR " + out + " is not a catalog database. Nothing exported.\n"},
        {"a FIFO as template",
         {"-t", at("FIFO"), "-o", out, at("A.CAT")},
         8,
         at("FIFO") + " is not a regular file"},
        {"a missing template",
         {"-t", at("NO.TPL"), "-o", out, at("A.CAT")},
         8,
         "ERROR opening " + at("NO.TPL")},
    };
    const std::string catalog = read_file(at("A.CAT"));
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.what);
        const ExportRun run = run_catexport(c.args, c.args[0] != "-t");
        EXPECT_EQ(run.status, c.status);
        EXPECT_THAT(run.messages, HasSubstr(c.message));
        EXPECT_EQ(run.data, "");
        EXPECT_EQ(read_file(out), "old contents\r\n");
        EXPECT_EQ(read_file(at("A.CAT")), catalog);
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.CAT", "BAD.CAT", "DIR", "FIFO",
                                                         "NONE.CAT", "OLD.csv"}));
    }
}

TEST_F(CatexportProgram, TemplateFaultsEndAsPullgensDo) {
    write_file(dir / "NOCOMMA.TPL", "-[\r\n");
    write_file(dir / "SHORT.TPL", "-[,1\r\nNAME=2,1\r\n");
    const ExportRun no_comma = run_catexport({"-t", at("NOCOMMA.TPL"), at("A.CAT")}, false);
    EXPECT_EQ(no_comma.status, 1);
    EXPECT_THAT(no_comma.messages, HasSubstr("ERROR in template: [-[]"));
    const ExportRun zero = run_catexport({"-t", at("SHORT.TPL"), at("A.CAT")}, false);
    EXPECT_EQ(zero.status, 1);
    EXPECT_THAT(zero.messages, HasSubstr("Missing or zero value in template."));
}

// A catalog without entries is named and ends the run with status 16; the others are exported.
TEST_F(CatexportProgram, CatalogWithoutEntriesIsNamed) {
    const ExportRun run = run_catexport({"-o", at("OUT.csv"), at("NONE.CAT"), at("A.CAT")});
    EXPECT_EQ(run.status, 16);
    EXPECT_THAT(run.messages,
                HasSubstr(at("NONE.CAT") + ": No entries found.  Not a standard format CIS "
                                           "catalog?\n"));
    EXPECT_THAT(read_file(at("OUT.csv")), HasSubstr(",TOOLS,ZIP,"));
}

TEST_F(CatexportProgram, WithoutTheStandardTemplateNothingIsRead) {
    // The program directory holds TARVSTD.TPL, so the built program always finds one: a copy
    // of the program without it looks in vain.
    const std::string lone = dir / "catexport";
    std::filesystem::copy_file(std::string(TARV_BIN_DIR) + "/catexport", lone);
    const ProgramResult alone =
        run_program(lone, {at("A.CAT")}, dir.path(), {{"PATH", "/nowhere"}});
    EXPECT_EQ(alone.status, 16);
    EXPECT_THAT(alone.out, HasSubstr("TARVSTD.TPL not in current directory or path."));
}

// An output the user may not write (read-only, in a directory the user may write) stays as it
// was, in every format: the run is refused before anything is read.
TEST_F(CatexportProgram, OutputTheUserMayNotWriteIsNotReplaced) {
    if (!tarv::test::ordinary_user_runs_programs())
        GTEST_SKIP() << "the programs lie where an ordinary user cannot run them";
    const std::string out = at("OLD.csv");
    ::chmod(out.c_str(), 0444);
    EXPECT_TRUE(as_ordinary_user(dir.path(), [&] {
        for (const char* format : {"csv", "jsonl", "sqlite"}) {
            const ExportRun run = run_catexport({"-f", format, "-o", out, at("A.CAT")});
            if (run.status != 8 || run.messages != "ERROR opening " + out + "\n")
                return false;
        }
        return true;
    }));
    EXPECT_EQ(read_file(out), "old contents\r\n");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"A.CAT", "BAD.CAT", "NONE.CAT", "OLD.csv"}));
}

// Records that go nowhere; the first one appends a line to `catalog` (when one is named), as
// another program writing the catalog while the run reads it.
class ChangingSink final : public catexport::RecordSink {
public:
    explicit ChangingSink(std::string catalog) : catalog_(std::move(catalog)) {}
    bool begin_catalog(std::string_view) override { return true; }
    bool add(const catexport::ExportRecord&) override {
        if (!changed_ && !catalog_.empty())
            write_file(catalog_, read_file(catalog_) + "more\r\n");
        changed_ = true;
        return true;
    }
    bool end_catalog(const catexport::CatalogCounts&) override { return true; }
    bool commit() override { return committed_ = true; }
    bool committed_ = false;

private:
    std::string catalog_;
    bool changed_ = false;
};

// A catalog that another program writes while the run reads it (between the two passes of
// --unique, or while its entries are read) is named and nothing is exported: records would mix
// two versions of it.
TEST_F(CatexportProgram, CatalogChangedWhileReadExportsNothing) {
    TemplateTable table;
    ASSERT_TRUE(load_standard_template(table));
    for (const bool unique : {false, true}) {
        SCOPED_TRACE(unique ? "--unique" : "one pass");
        write_file(at("A.CAT"), entry_text({}, {"Title: first"}));
        catexport::Options options;
        options.unique = unique;
        options.catalogs = {at("A.CAT")};
        char* messages = nullptr;
        std::size_t size = 0;
        std::FILE* stream = open_memstream(&messages, &size);
        ConsoleReporter reporter(stream);
        catexport::CatalogExporter exporter(options, table, reporter);
        ChangingSink sink(unique ? "" : at("A.CAT"));
        int status = unique ? exporter.find_duplicates() : 0;
        if (unique)
            write_file(at("A.CAT"), read_file(at("A.CAT")) + "more\r\n");
        if (status == 0)
            status = exporter.export_all(sink);
        std::fclose(stream);
        const std::string said(messages, size);
        std::free(messages);
        EXPECT_EQ(status, 8);
        EXPECT_FALSE(sink.committed_);
        EXPECT_EQ(said, "ERROR " + at("A.CAT") + " changed while it was read. Nothing exported.\n");
    }
}

struct AppendCase {
    const char* format;
    std::string present;
    std::string joined; // the present contents as the new records follow them
};

// --append puts the new records on lines of their own, also after a file whose last line has no
// line end (saved by another program), and adds no blank line after one that has.
TEST_F(CatexportProgram, AppendedRecordsStartOnALineOfTheirOwn) {
    const std::vector<AppendCase> cases = {
        {"csv", "a,b\r\n1,2", "a,b\r\n1,2\r\n"}, {"csv", "a,b\r\n1,2\r\n", "a,b\r\n1,2\r\n"},
        {"csv", "a,b\n1,2\n", "a,b\n1,2\n"},     {"jsonl", "{\"a\":1}", "{\"a\":1}\n"},
        {"jsonl", "{\"a\":1}\n", "{\"a\":1}\n"},
    };
    const std::string out = at("OUT.txt");
    for (const AppendCase& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " after " + c.present);
        write_file(out, c.present);
        const std::string fresh = at("FRESH.txt");
        ASSERT_EQ(run_catexport({"-f", c.format, "-o", fresh, at("A.CAT")}).status, 0);
        std::string records = read_file(fresh);
        if (std::string(c.format) == "csv")
            records.erase(0, records.find("\r\n") + 2);
        ASSERT_EQ(run_catexport({"-f", c.format, "--append", "-o", out, at("A.CAT")}).status, 0);
        EXPECT_EQ(read_file(out), c.joined + records);
    }
}

// Standard input is read as a catalog named "-"; the records say so. It may not be the output.
TEST_F(CatexportProgram, ReadsStandardInput) {
    const std::string program = "\"" + std::string(TARV_BIN_DIR) + "/catexport\"";
    const ProgramResult run =
        run_program("/bin/sh", {"-c", program + " -f jsonl - < A.CAT"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("{\"catalog\":\"-\",\"offset\":0,"));
    EXPECT_THAT(run.out, HasSubstr("standard input: 2 entries exported, 0 rejected."));

    const std::string catalog = read_file(at("A.CAT"));
    const ProgramResult onto_itself =
        run_program("/bin/sh", {"-c", program + " -o A.CAT - < A.CAT"}, dir.path());
    EXPECT_EQ(onto_itself.status, 8);
    EXPECT_THAT(onto_itself.out, HasSubstr("ERROR A.CAT is one of the catalogs read."));
    EXPECT_EQ(read_file(at("A.CAT")), catalog);
}

} // namespace
} // namespace tarv::test
