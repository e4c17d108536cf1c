// The commands called one by one on a session: what each reports, and the loaded catalog and the
// status line once the main menu's way of applying it has taken the result.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include "platform/directory_lock.hpp"
#include "platform/name_resolver.hpp"
#include "support/scoped_env.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using workbench::CommandResult;
using Index = CommandResult::Index;
using Saved = CommandResult::Saved;

class CommandResults : public ::testing::Test {
protected:
    CommandResults() {
        write_file(bench.dir / "LIB.CAT", kOne + kTwo + kThree);
        fs::copy_file(std::string(TARV_BIN_DIR) + "/recseq", bench.dir / "recseq");
    }
    // LIB.CAT opened: its three entries loaded, nothing to save.
    void open_catalog() {
        const CommandResult opened = bench.open("Enter");
        ASSERT_EQ(opened.end, CommandResult::Done);
        ASSERT_EQ(bench.session.catalog.entry_count, 3);
    }
    // The index as the disk has it: the program's names are upper-cased, the disk's are not.
    std::string index_file() const {
        const std::string name = platform::resolve_name(bench.session.names.index.full_name);
        EXPECT_TRUE(fs::exists(name)) << name;
        return read_file(name);
    }
    const workbench::LoadedCatalog& catalog() const { return bench.session.catalog; }

    CommandBench bench;
};

TEST_F(CommandResults, OpenLoadsSortLeavesTheNewOrderUnsavedAndSaveSavesIt) {
    const CommandResult opened = bench.open("Enter");
    EXPECT_EQ(opened.end, CommandResult::Done);
    EXPECT_EQ(opened.index, Index::Built);
    ASSERT_TRUE(opened.built.has_value());
    EXPECT_EQ(opened.built->entries, 3);
    EXPECT_TRUE(catalog().loaded);
    EXPECT_TRUE(catalog().saved);
    EXPECT_EQ(catalog().entry_total, 3);
    EXPECT_THAT(bench.status_line(), AllOf(HasSubstr("LIB.CAT"), HasSubstr("     3 Entries")));

    const CommandResult sorted = bench.sort("Enter");
    EXPECT_EQ(sorted.end, CommandResult::Done);
    EXPECT_EQ(sorted.index, Index::Reordered);
    EXPECT_EQ(sorted.saved, Saved::Unsaved);
    EXPECT_FALSE(sorted.entry_count.has_value());
    EXPECT_FALSE(catalog().saved);
    EXPECT_EQ(catalog().entry_count, 3);

    const CommandResult saved = bench.save("Enter");
    EXPECT_EQ(saved.end, CommandResult::Done);
    EXPECT_EQ(saved.index, Index::Built);
    EXPECT_EQ(saved.saved, Saved::Saved);
    EXPECT_TRUE(catalog().saved);
    EXPECT_TRUE(catalog().loaded);
    EXPECT_EQ(read_file(bench.dir / "LIB.CAT"), kTwo + kOne + kThree);
    EXPECT_THAT(bench.status_line(), AllOf(HasSubstr("LIB.CAT"), HasSubstr("     3 Entries")));
}

TEST_F(CommandResults, DeleteMatchingReportsTheNewCountWhichIsShownBeforeItsNotice) {
    open_catalog();
    const CommandResult deleted =
        bench.edit_entries("'TWO' Enter y #notice Enter", kDeleteMatching);
    EXPECT_EQ(deleted.end, CommandResult::Done);
    EXPECT_EQ(deleted.index, Index::Replaced);
    EXPECT_EQ(deleted.saved, Saved::Unsaved);
    EXPECT_EQ(deleted.entry_count, 2);
    EXPECT_EQ(deleted.notice, "Deleted 1 entries.");
    EXPECT_THAT(row_at(bench.backend, "notice", 24), Shows(HasSubstr("     2 Entries")));
    EXPECT_EQ(catalog().entry_count, 2);
    EXPECT_EQ(catalog().entry_total, 2);
    EXPECT_FALSE(catalog().saved);

    // Save writes the two that are left.
    EXPECT_EQ(bench.save("Enter").end, CommandResult::Done);
    EXPECT_EQ(read_file(bench.dir / "LIB.CAT"), kOne + kThree);
    EXPECT_TRUE(catalog().saved);
}

TEST_F(CommandResults, RunsThatTakeNothingFromTheIndexPutTheShownCountBack) {
    open_catalog();
    const std::string index = index_file();
    const std::string out = "'" + bench.dir / "OUT.TXT" + "' Enter ";
    struct Case {
        const char* what;
        std::string keys;
        workbench::EditCommand command;
        const char* notice;
    };
    const Case cases[] = {
        // The count went down to 2 while the entry was taken; Esc gives it up.
        {"delete: Esc after Y", "y Esc #notice Enter", kDeleteSelect, "Deleted 0 entries."},
        {"extract all", "'ZIP' Enter " + out + "a #notice Enter", kExtractMatching,
         "Extracted 3 entries."},
    };
    for (const Case& c : cases) {
        const CommandResult result = bench.edit_entries(c.keys, c.command);
        EXPECT_EQ(result.end, CommandResult::Done) << c.what;
        EXPECT_EQ(result.index, Index::Unchanged) << c.what;
        EXPECT_EQ(result.saved, Saved::Unchanged) << c.what;
        EXPECT_EQ(result.entry_count, 3) << c.what;
        EXPECT_EQ(result.notice, c.notice) << c.what;
        EXPECT_THAT(row_at(bench.backend, "notice", 24), Shows(HasSubstr("     3 Entries")))
            << c.what;
        EXPECT_EQ(catalog().entry_count, 3) << c.what;
        EXPECT_TRUE(catalog().saved) << c.what;
        EXPECT_EQ(index_file(), index) << c.what;
    }
    EXPECT_EQ(read_file(bench.dir / "OUT.TXT"), kOne + kTwo + kThree);
}

TEST_F(CommandResults, DeletingEveryEntryLeavesNoCatalogButItsNameOnTheLine) {
    open_catalog();
    const CommandResult deleted = bench.edit_entries("'ZIP' Enter a Enter", kDeleteMatching);
    EXPECT_EQ(deleted.index, Index::Replaced);
    EXPECT_EQ(deleted.entry_count, 0);
    EXPECT_FALSE(catalog().loaded);
    EXPECT_TRUE(catalog().saved); // nothing a Save could write
    EXPECT_THAT(bench.status_line(), AllOf(HasSubstr("LIB.CAT"), HasSubstr("     0 Entries")));
}

TEST_F(CommandResults, EscAndFailuresChangeNothing) {
    open_catalog();
    ASSERT_EQ(bench.sort("Enter").saved, Saved::Unsaved);
    const std::string index = index_file();
    const std::string line = bench.status_line();
    struct Case {
        const char* what;
        std::function<CommandResult()> run;
        CommandResult::End end;
    };
    const Case cases[] = {
        {"open", [&] { return bench.open("Esc"); }, CommandResult::Cancelled},
        {"save", [&] { return bench.save("Esc"); }, CommandResult::Cancelled},
        {"sort", [&] { return bench.sort("Esc"); }, CommandResult::Cancelled},
        {"delete duplicates", [&] { return bench.delete_duplicates("Esc"); },
         CommandResult::Cancelled},
        {"delete matching", [&] { return bench.edit_entries("Esc", kDeleteMatching); },
         CommandResult::Cancelled},
        {"extract: Esc at the destination",
         [&] { return bench.edit_entries("'ZIP' Enter Esc", kExtractMatching); },
         CommandResult::Cancelled},
        {"sort without a sorter",
         [&] {
             fs::remove(bench.dir / "recseq");
             ScopedEnv path("PATH", bench.dir.path());
             return bench.sort("Enter Enter");
         },
         CommandResult::Failed},
    };
    for (const Case& c : cases) {
        const CommandResult result = c.run();
        EXPECT_EQ(result.end, c.end) << c.what;
        EXPECT_EQ(result.index, Index::Unchanged) << c.what;
        EXPECT_EQ(result.saved, Saved::Unchanged) << c.what;
        EXPECT_FALSE(result.entry_count.has_value()) << c.what;
        EXPECT_FALSE(result.built.has_value()) << c.what;
        EXPECT_TRUE(result.notice.empty() && result.warning.empty()) << c.what;
        EXPECT_TRUE(catalog().loaded) << c.what;
        EXPECT_FALSE(catalog().saved) << c.what;
        EXPECT_EQ(catalog().entry_count, 3) << c.what;
        EXPECT_EQ(index_file(), index) << c.what;
        EXPECT_EQ(bench.status_line(), line) << c.what;
    }
    EXPECT_TRUE(ever_showed(bench.backend, "Unable to start RECSEQ. Index not sorted."));
    EXPECT_EQ(read_file(bench.dir / "LIB.CAT"), kOne + kTwo + kThree);
}

TEST_F(CommandResults, AnOpenThatFindsNoEntriesDropsTheLoadedCatalog) {
    open_catalog();
    write_file(bench.dir / "EMPTY.CAT", "no entries here\r\n");
    bench.session.names.catalog = FileSpec::from_full_name(bench.dir / "EMPTY.CAT");
    const CommandResult opened = bench.open("Enter Enter");
    EXPECT_EQ(opened.end, CommandResult::Failed);
    EXPECT_EQ(opened.index, Index::Dropped);
    EXPECT_TRUE(ever_showed(bench.backend, "No entries loaded. Catalog/template mismatch?"));
    EXPECT_FALSE(catalog().loaded);
    EXPECT_EQ(catalog().entry_count, 0);
    EXPECT_THAT(bench.status_line(), AllOf(Not(HasSubstr("CAT")), HasSubstr("     0 Entries")));
    EXPECT_FALSE(fs::exists(bench.session.names.index.full_name));
}

TEST_F(CommandResults, TheTemplateReadIsTheOneTheNextOpenUses) {
    // A template whose second marker no line of LIB.CAT has; and one that cannot be read.
    std::string other = read_file(bench.dir / "TARVSTD.TPL");
    other.replace(other.find("-Lib:,S"), 7, "-Lob:,S");
    write_file(bench.dir / "OTHER.TPL", other);
    write_file(bench.dir / "BAD.TPL", "-[,1\r\n");
    const auto read_template = [&](const std::string& name, const std::string& then) {
        return bench.run("Down Esc Ctrl-Y '" + name + "' Enter " + then, [&](workbench::Session&) {
            return workbench::file_template(bench.edit());
        });
    };

    const CommandResult faulty = read_template("BAD.TPL", "Enter");
    EXPECT_EQ(faulty.end, CommandResult::Failed);
    EXPECT_TRUE(ever_showed(bench.backend, "Missing or zero value in template."));
    EXPECT_FALSE(faulty.table.has_value());
    EXPECT_EQ(bench.session.names.template_file.file_name, "TARVSTD.TPL");
    EXPECT_EQ(bench.open("Enter").index, Index::Built);

    // A FIFO is refused at once instead of holding the workbench at its open.
    ASSERT_EQ(::mkfifo((bench.dir / "PIPE.TPL").c_str(), 0600), 0);
    const CommandResult fifo = read_template("PIPE.TPL", "Enter");
    EXPECT_EQ(fifo.end, CommandResult::Failed);
    EXPECT_TRUE(ever_showed(bench.backend, "PIPE.TPL is not a regular file"));
    EXPECT_FALSE(fifo.table.has_value());
    EXPECT_EQ(bench.session.names.template_file.file_name, "TARVSTD.TPL");

    const CommandResult read = read_template("OTHER.TPL", "");
    EXPECT_EQ(read.end, CommandResult::Done);
    EXPECT_TRUE(read.table.has_value());
    EXPECT_EQ(bench.open("Enter Enter").index, Index::Dropped); // no entry has the new marker
    EXPECT_TRUE(ever_showed(bench.backend, "No entries loaded. Catalog/template mismatch?"));
}

// A template picked while a catalog is loaded is the one the next index is built with; until
// then the loaded catalog's entries end where its index says, so a Save after the pick writes
// each entry once, in the index's order, whatever the new template's entry markers are.
TEST_F(CommandResults, ATemplatePickedWhileACatalogIsLoadedWaitsForTheNextIndex) {
    std::string other = read_file(bench.dir / "TARVSTD.TPL");
    other.replace(other.find("-Lib:,S"), 7, "-Lob:,S"); // no line of LIB.CAT has it
    write_file(bench.dir / "OTHER.TPL", other);
    open_catalog();
    ASSERT_EQ(bench.sort("Enter").index, Index::Reordered);
    const CommandResult picked =
        bench.run("Down Esc Ctrl-Y 'OTHER.TPL' Enter",
                  [&](workbench::Session&) { return workbench::file_template(bench.edit()); });
    ASSERT_EQ(picked.end, CommandResult::Done);
    EXPECT_TRUE(catalog().loaded);

    bench.save("Enter Enter");
    EXPECT_EQ(read_file(bench.dir / "LIB.CAT"), kTwo + kOne + kThree);
    // The saved catalog was indexed again with the picked template, which finds no entry.
    EXPECT_EQ(catalog().entry_total, 0);
    EXPECT_FALSE(catalog().picked_table.has_value());
}

// A second workbench whose index would go to the same directory does not open a catalog there
// while the first holds it: the first one's index stays as it built it.
TEST_F(CommandResults, AnIndexDirectoryInUseByAnotherWorkbenchIsLeftAlone) {
    write_file(bench.dir / "TARVIX.$", "the other workbench's index\r\n");
    {
        platform::DirectoryLock other;
        ASSERT_EQ(other.take(bench.dir.path()), platform::DirectoryLock::Take::Taken);
        const CommandResult refused = bench.open("Enter Enter");
        EXPECT_EQ(refused.end, CommandResult::Failed);
        EXPECT_TRUE(ever_showed(bench.backend,
                                "TARVIX.$ is in use by another TARVEN. Leave that one first."));
        EXPECT_FALSE(catalog().loaded);
        EXPECT_EQ(read_file(bench.dir / "TARVIX.$"), "the other workbench's index\r\n");
    }
    open_catalog(); // the other one has left
    platform::DirectoryLock other;
    EXPECT_EQ(other.take(bench.dir.path()), platform::DirectoryLock::Take::Held);
}

} // namespace
} // namespace tarv::test
