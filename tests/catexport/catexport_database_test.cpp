// The database: what it holds, --append and --unique, the text index kept in step, and its
// replacement when a disk operation fails.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/fault_injection.hpp"
#include "support/catexport_run.hpp"
#include "support/fault_walk.hpp"
#include "support/standard_entries.hpp"
#include "support/temp_dir.hpp"

namespace tarv::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The rows a query gives, each as its columns joined by '|'; an SQL error as "error: ...".
std::vector<std::string> query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"error: cannot open"};
    }
    char* error = nullptr;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int n, char** values, char**) {
            std::string row;
            for (int i = 0; i < n; ++i)
                row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
            static_cast<std::vector<std::string>*>(out)->push_back(row);
            return 0;
        },
        &rows, &error);
    if (error) {
        rows.push_back("error: " + std::string(error));
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return rows;
}

class CatexportDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(dir / "ONE.CAT",
                   entry_text({}, {"  Title: modem tools", "  Keywords: COMM", "  dials out"}) +
                       entry_text({.date = "5-Feb-93"}) +
                       entry_text({.name = "B.ZIP/Bin"}, {"  no title here"}));
        write_file(dir / "TWO.CAT", entry_text({.name = "C.ARC/Bin"}, {"  a modem game"}));
    }
    ExportRun export_to_db(std::vector<std::string> args) {
        args.insert(args.begin(), {"-f", "sqlite", "-o", db()});
        return run_catexport(args);
    }
    std::string db() const { return dir / "CIS.DB"; }
    std::string at(const char* name) const { return dir / name; }
    TempDir dir;
};

TEST_F(CatexportDatabase, HoldsCatalogsEntriesAndTheirText) {
    ASSERT_EQ(export_to_db({at("ONE.CAT")}).status, 0);
    EXPECT_THAT(query(db(), "SELECT path, entries, rejected FROM catalogs"),
                ElementsAre(at("ONE.CAT") + "|2|1"));
    EXPECT_THAT(query(db(),
                      "SELECT catalog_id, name, extension, size, count, date, title, "
                      "keywords, description FROM entries ORDER BY id"),
                ElementsAre("1|TOOLS|ZIP|34567|123|1993-02-07|modem tools|COMM|  dials out",
                            "1|B|ZIP|34567|123|1993-02-07|||  no title here"));
    EXPECT_THAT(query(db(),
                      "SELECT name, date FROM entries JOIN entries_fts ON entries_fts.rowid "
                      "= entries.rowid WHERE entries_fts MATCH 'modem'"),
                ElementsAre("TOOLS|1993-02-07"));
    EXPECT_THAT(query(db(), "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"),
                ElementsAre("entries_date", "entries_name", "entries_uploader"));
}

// A second run adds its catalog in a transaction of its own; the text index covers both, and
// changes made to the entries later reach it through the triggers.
TEST_F(CatexportDatabase, AppendAddsCatalogsAndKeepsTheTextIndexInStep) {
    ASSERT_EQ(export_to_db({at("ONE.CAT")}).status, 0);
    ASSERT_EQ(export_to_db({"--append", at("TWO.CAT")}).status, 0);
    EXPECT_THAT(query(db(), "SELECT id, path, entries FROM catalogs"),
                ElementsAre("1|" + at("ONE.CAT") + "|2", "2|" + at("TWO.CAT") + "|1"));
    const std::string modem =
        "SELECT entries.name FROM entries JOIN entries_fts ON "
        "entries_fts.rowid = entries.rowid WHERE entries_fts MATCH 'modem' "
        "ORDER BY entries.id";
    EXPECT_THAT(query(db(), modem), ElementsAre("TOOLS", "C"));
    EXPECT_THAT(query(db(), "INSERT INTO entries_fts(entries_fts) VALUES('integrity-check')"),
                ElementsAre());

    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle,
                           "DELETE FROM entries WHERE name = 'TOOLS';"
                           "UPDATE entries SET description = 'modem' WHERE name = 'B';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    EXPECT_THAT(query(db(), modem), ElementsAre("B", "C"));

    // Without --append the database is made anew.
    ASSERT_EQ(export_to_db({at("TWO.CAT")}).status, 0);
    EXPECT_THAT(query(db(), "SELECT path FROM catalogs"), ElementsAre(at("TWO.CAT")));
}

// A database another program holds open in WAL mode, with changes still in its log: the run
// is refused, with or without --append, and the database keeps them. (Replacing the file would
// let SQLite lay the old log over the new file, which it reads as malformed.)
TEST_F(CatexportDatabase, DatabaseWithChangesInItsLogIsLeftAlone) {
    ASSERT_EQ(export_to_db({at("ONE.CAT")}).status, 0);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                           "UPDATE entries SET title = 'kept' WHERE name = 'B';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append ? "--append" : "anew");
        const ExportRun run =
            append ? export_to_db({"--append", at("TWO.CAT")}) : export_to_db({at("TWO.CAT")});
        EXPECT_EQ(run.status, 8);
        EXPECT_EQ(run.messages, "ERROR " + db() + " is in use or was not closed (" + db() +
                                    "-wal beside it). Nothing exported.\n");
    }
    sqlite3_close(holder);
    EXPECT_THAT(query(db(), "PRAGMA integrity_check"), ElementsAre("ok"));
    EXPECT_THAT(query(db(), "SELECT name, title FROM entries ORDER BY id"),
                ElementsAre("TOOLS|modem tools", "B|kept"));
}

// Texts from outside reach the database as values, never as SQL.
TEST_F(CatexportDatabase, QuotesInTextAndNamesAreData) {
    write_file(dir / "O'NE.CAT", entry_text({}, {"  Title: x'); DROP TABLE entries; --"}));
    ASSERT_EQ(export_to_db({at("O'NE.CAT")}).status, 0);
    EXPECT_THAT(query(db(), "SELECT path FROM catalogs"), ElementsAre(at("O'NE.CAT")));
    EXPECT_THAT(query(db(), "SELECT title FROM entries"),
                ElementsAre("x'); DROP TABLE entries; --"));
}

struct UniqueCase {
    const char* what;
    std::vector<std::string> catalogs; // the contents, one catalog each
    std::vector<std::string> kept;     // library|name|catalog number, in export order
    int dropped;
};

TEST_F(CatexportDatabase, UniqueKeepsTheHighestLibraryThenTheFirstRead) {
    // Each with a line of its own after the header lines, so that the next entry is seen.
    const std::string lib3 = entry_text({.library = "3"}, {""});
    const std::string lib12 = entry_text({.library = "12"}, {""});
    const std::string other_size = entry_text({.library = "3", .size = "999"}, {""});
    const std::string other_uploader = entry_text({.uploader = "70000,1", .library = "3"}, {""});
    const std::vector<UniqueCase> cases = {
        {"the higher library stays, whichever comes first",
         {lib3 + lib12, lib3},
         {"12|TOOLS|1"},
         2},
        {"equal libraries: the first read stays, across catalogs",
         {"x\r\n" + lib12, lib12},
         {"12|TOOLS|1"},
         1},
        {"another size or uploader is no duplicate",
         {lib3 + other_size + other_uploader},
         {"3|TOOLS|1", "3|TOOLS|1", "3|TOOLS|1"},
         0},
    };
    for (const UniqueCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"--unique"};
        for (std::size_t i = 0; i < c.catalogs.size(); ++i) {
            const std::string name = dir / ("U" + std::to_string(i + 1) + ".CAT");
            write_file(name, c.catalogs[i]);
            args.push_back(name);
        }
        const ExportRun run = export_to_db(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_THAT(run.messages,
                    HasSubstr(std::to_string(c.dropped) + " duplicate entries dropped.\n"));
        EXPECT_EQ(query(db(), "SELECT library, name, catalog_id FROM entries ORDER BY id"), c.kept);
        // The text formats keep the same entries.
        args.insert(args.begin(), {"-o", at("U.csv")});
        ASSERT_EQ(run_catexport(args).status, 0);
        const std::string csv = read_file(at("U.csv"));
        EXPECT_EQ(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')),
                  c.kept.size() + 1);
    }
}

// Every failing disk operation of a run that replaces a database leaves the old one whole and
// no scratch file beside it.
TEST_F(CatexportDatabase, FailedReplacementLeavesTheOldDatabase) {
    ASSERT_EQ(export_to_db({at("ONE.CAT")}).status, 0);
    const std::string old_database = read_file(db());
    const auto reset = [&] { write_file(db(), old_database); };
    const std::vector<std::string> files = dir.names();
    const FaultCounts counts = count_operations([&] {
        reset();
        ASSERT_EQ(export_to_db({"--append", at("TWO.CAT")}).status, 0);
    });
    ASSERT_GT(counts.at(platform::FaultOp::Rename), 0u);
    int failed_runs = 0;
    for (const platform::Fault& fault : every_fault(counts)) {
        SCOPED_TRACE(describe(fault, counts));
        reset();
        ExportRun run;
        {
            const platform::FaultPlan plan(fault);
            run = export_to_db({"--append", at("TWO.CAT")});
        }
        EXPECT_EQ(dir.names(), files);
        if (run.status == 0) {
            // A failure once the new file is in place (the directory's flush, the close of a
            // file already renamed) leaves the whole new database.
            EXPECT_THAT(query(db(), "SELECT count(*) FROM catalogs"), ElementsAre("2"));
            continue;
        }
        EXPECT_EQ(run.status, 8);
        EXPECT_THAT(run.messages, HasSubstr("ERROR writing " + db() + ". Disk full?"));
        EXPECT_EQ(read_file(db()), old_database);
        ++failed_runs;
    }
    // The copy's writes, the flush and the rename at least fail the run.
    EXPECT_GE(failed_runs, 3);
}

} // namespace
} // namespace tarv::test
