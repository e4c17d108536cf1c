// The Sort dialog and duplicate removal, with the real sorter and with one that records what it
// was given.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/scoped_env.hpp"
#include "workbench/session/sort_keys.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Builds one catalog entry with CR LF line ends: "[id]" padded to 15 columns before "Lib:", the
// name cell padded to 16 before "Bytes:", and the size right-aligned in seven columns (sizes up to
// seven characters), then a blank line and a Title line. For example, "[71234,567]" gets four
// blanks.
std::string entry(const std::string& id, const std::string& lib, const std::string& name_cell,
                  const std::string& size, const std::string& date) {
    std::string line1 = "[" + id + "]";
    line1.resize(15, ' ');
    std::string cell = name_cell;
    cell.resize(16, ' ');
    std::string bytes = size;
    bytes.insert(0, 7 - bytes.size(), ' ');
    return line1 + "Lib:" + lib + "\r\n" + cell + "Bytes:" + bytes + ", Count:    1, " + date +
           "\r\n\r\n   Title: " + name_cell + " in " + lib + "\r\n";
}

// kOne and kTwo share id and library " 7" and differ in size and date; kThree has library 12, the
// largest size and the latest date.
const std::string kOne = entry("71234,567", " 7", "ONE.ZIP/Bin", "100", "07-Feb-93");
const std::string kTwo = entry("71234,567", " 7", "TWO.ZIP/Bin", "200", "08-Feb-93");
const std::string kThree = entry("70000,100", "12", "THREE.ZIP/Bin", "300", "09-Feb-93");

TEST(SortArguments, BuiltFromTheKeyFields) {
    struct Case {
        workbench::SortKeyFields fields;
        std::vector<std::string> arguments;
    };
    // The keys map as LA 22-23, DD 42-49, NA 1-6, EA 7-9, SD 27-35, IA 10-21, FD 24-26, CA 36-41.
    // A blank field ends the keys ("IA" then blank gives only 10-21A), "N " gives "1-6" with no
    // letter, and TA turns the switch into "/QA" with no key after it.
    const Case cases[] = {
        {{"LA", "DD", "NA", "EA"}, {"22-23A", "42-49D", "1-6A", "7-9A", "/Q"}},
        {{"SD", "N ", "  ", "  "}, {"27-35D", "1-6", "/Q"}},
        {{"NA", "TA", "CA", "DA"}, {"1-6A", "/QA"}},
        {{"IA", "  ", "SD", "CD"}, {"10-21A", "/Q"}},
        {{"FD", "CA", "SA", "DD"}, {"24-26D", "36-41A", "27-35A", "42-49D", "/Q"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workbench::sort_arguments(c.fields), c.arguments) << c.fields[0];
    EXPECT_EQ(workbench::duplicate_sort_arguments(),
              (std::vector<std::string>{"1-21A", "27-35A", "22-23D", "/Q"}));
}

class SortCommand : public ::testing::Test {
protected:
    SortCommand() {
        write_file(wb.dir / "LIB.CAT", kOne + kTwo + kThree);
        wb.configure_catalog("LIB.CAT");
        // Each test starts with the real sorter in the workbench directory, where the runs find
        // it.
        fs::copy_file(std::string(TARV_BIN_DIR) + "/recseq", wb.dir / "recseq");
    }
    // A sorter that writes its arguments to ARGS.TXT and changes nothing.
    void record_arguments() {
        // The script drops its first argument, writes the rest as one line to ARGS.TXT and leaves
        // the catalog as it was.
        fs::remove(wb.dir / "recseq");
        write_file(wb.dir / "recseq",
                   "#!/bin/sh\nshift\necho \"$@\" > \"" + wb.dir / "ARGS.TXT\"\n");
        // owner_all includes execute, so the run can start the script.
        fs::permissions(wb.dir / "recseq", fs::perms::owner_all);
    }
    std::string catalog() const { return read_file(wb.dir / "LIB.CAT"); }

    WorkbenchRun wb;
};

TEST_F(SortCommand, TheInitialKeysSortByLibraryThenNewestFirst) {
    record_arguments();
    // Enter accepts the initial keys; N answers Exit's save prompt, which the sort's pending
    // change raises.
    EXPECT_EQ(wb.run("Alt-O Enter Ctrl-S Enter Alt-X N"), 0);
    EXPECT_EQ(read_file(wb.dir / "ARGS.TXT"), "64 22-23A 42-49D 1-6A 7-9A /Q\n");
    EXPECT_TRUE(wb.ever_showed("LIB.CAT not saved.  Save it now? (Y/N)"));

    // The real sorter, then Save: the catalog in the new order.
    fs::copy_file(std::string(TARV_BIN_DIR) + "/recseq", wb.dir / "recseq",
                  fs::copy_options::overwrite_existing);
    EXPECT_EQ(wb.run("Alt-O Enter Ctrl-S Enter Alt-S Enter Alt-X"), 0);
    // Library ascending puts kThree (12) last; date descending puts kTwo (08-Feb) before kOne
    // (07-Feb).
    EXPECT_EQ(catalog(), kTwo + kOne + kThree);
    EXPECT_FALSE(fs::exists(wb.dir / "TARVIX.BAK"));
    EXPECT_FALSE(wb.ever_showed("not saved")); // saved before Exit
}

TEST_F(SortCommand, ABlankFieldEndsTheKeysAndEscKeepsEverything) {
    // Size descending, then a blank second field: the third and fourth do not count.
    EXPECT_EQ(wb.run("Alt-O Enter Ctrl-S 'SD' Space Space Enter Alt-S Enter Alt-X"), 0);
    // Sizes 300, 200, 100 in that order.
    EXPECT_EQ(catalog(), kThree + kTwo + kOne);

    // Esc: nothing sorted, nothing to save, and the fields offer what they had.
    record_arguments();
    EXPECT_EQ(wb.run("Alt-O Enter Ctrl-S 'ND' Esc Ctrl-S Esc Alt-X"), 0);
    EXPECT_FALSE(fs::exists(wb.dir / "ARGS.TXT"));
    EXPECT_FALSE(wb.ever_showed("not saved"));
    // After Esc the dialog still offers the initial keys, not the typed 'ND'.
    EXPECT_TRUE(wb.ever_showed(" LA DD NA EA"));
}

// foo3 and foo12 match on id, name and size, so only the library 12 copy stays; foo_other_size
// differs by one byte and stays.
TEST_F(SortCommand, DuplicatesKeepTheHighestLibraryAndDifferentSizes) {
    const std::string foo3 = entry("70000,100", " 3", "FOO.ZIP/Bin", "500", "01-Mar-93");
    const std::string foo12 = entry("70000,100", "12", "FOO.ZIP/Bin", "500", "02-Mar-93");
    const std::string foo_other_size = entry("70000,100", " 5", "FOO.ZIP/Bin", "501", "03-Mar-93");
    write_file(wb.dir / "LIB.CAT", foo3 + kOne + foo12 + foo_other_size);
    EXPECT_EQ(wb.run("Alt-O Enter D u x Enter Enter Alt-S Enter Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("In order to drop duplicates, the"));
    EXPECT_TRUE(wb.ever_showed("1 entries deleted."));
    EXPECT_EQ(catalog(), foo12 + foo_other_size + kOne);
}

TEST_F(SortCommand, NoDuplicatesLeaveNothingToSaveAndEscDoesNothing) {
    EXPECT_EQ(wb.run("Alt-O Enter D u Enter Enter #done Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("0 entries deleted."));
    EXPECT_FALSE(wb.ever_showed("not saved"));
    // The status row still counts all three entries.
    EXPECT_THAT(wb.row("done", 24), Shows(HasSubstr("     3 Entries")));

    record_arguments();
    EXPECT_EQ(wb.run("Alt-O Enter D u Esc Alt-X"), 0);
    // Esc at the duplicate dialog never starts the sorter, so no ARGS.TXT appears.
    EXPECT_FALSE(fs::exists(wb.dir / "ARGS.TXT"));
}

TEST_F(SortCommand, ASingleEntryAndAMissingSorterLeaveTheScreenAndIndexAlone) {
    write_file(wb.dir / "LIB.CAT", kOne);
    EXPECT_EQ(wb.run("Alt-O Enter Ctrl-S Enter Alt-X N"), 0);
    EXPECT_FALSE(wb.ever_showed("record")); // the sorter's one-or-no-records line stays off

    fs::remove(wb.dir / "recseq");
    // PATH points only at the workbench directory, now without recseq, so the start fails.
    ScopedEnv path("PATH", wb.dir.path());
    EXPECT_EQ(wb.run("Alt-O Enter Ctrl-S Enter Enter Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("Unable to start RECSEQ. Index not sorted."));
    EXPECT_FALSE(wb.ever_showed("not saved"));
}

TEST_F(SortCommand, OpenAndExitAskAboutPendingChanges) {
    // Esc at Exit's prompt goes on; N then ends without saving.
    EXPECT_EQ(wb.run("Alt-O Enter Ctrl-S Enter Alt-X Esc Alt-X n"), 0);
    EXPECT_EQ(catalog(), kOne + kTwo + kThree);
    // Every scripted key was used: Esc at the prompt returned to the catalog.
    EXPECT_EQ(wb.backend->steps_left(), 0u);
    // Y at Open's prompt saves, then Open goes on to its own dialog.
    EXPECT_EQ(wb.run("Alt-O Enter Ctrl-S Enter Alt-O y Enter Enter Alt-X"), 0);
    // Saving from Open's prompt wrote the sorted order found in the first test.
    EXPECT_EQ(catalog(), kTwo + kOne + kThree);
    EXPECT_TRUE(wb.ever_showed(" OPEN CATALOG "));
}

} // namespace
} // namespace tarv::test
