// Delete, Extract and Move end to end: the index they leave (seen through Save), the
// destination file byte for byte, the status line and the closing message.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string entry(const std::string& name_cell, const std::string& date, const std::string& title) {
    std::string cell = name_cell;
    cell.resize(16, ' ');
    return "[71234,567]    Lib: 7\r\n" + cell + "Bytes:    100, Count:    1, " + date +
           "\r\n\r\n   Title: " + title + "   \r\n";
}

const std::string kEntries[] = {
    entry("ONE.ZIP/Bin", "01-Feb-93", "first zip"),   entry("TWO.ARC/Bin", "02-Feb-93", "second"),
    entry("THREE.ZIP/Bin", "03-Feb-93", "third zip"), entry("FOUR.ARC/Bin", "04-Feb-93", "fourth"),
    entry("FIVE.ZIP/Bin", "05-Feb-93", "fifth zip"),
};

// An entry as Extract and Move append it: each line without its trailing blanks, CR LF.
std::string appended(const std::string& e) {
    std::string out;
    std::size_t at = 0;
    while (at < e.size()) {
        const std::size_t end = e.find("\r\n", at);
        std::string line = e.substr(at, end - at);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\r\n";
        at = end + 2;
    }
    return out;
}

std::string joined(std::initializer_list<int> numbers, bool as_appended = false) {
    std::string out;
    for (const int n : numbers)
        out += as_appended ? appended(kEntries[n - 1]) : kEntries[n - 1];
    return out;
}

class EditCommands : public ::testing::Test {
protected:
    EditCommands() {
        write_file(wb.dir / "LIB.CAT", joined({1, 2, 3, 4, 5}));
        wb.configure_catalog("LIB.CAT");
    }
    std::string dest() const { return "'" + wb.dir / "OUT.TXT" + "' Enter "; }
    std::string catalog() const { return read_file(wb.dir / "LIB.CAT"); }
    std::string out_file() const { return read_file(wb.dir / "OUT.TXT"); }
    WorkbenchRun wb;
};

TEST_F(EditCommands, ScriptedRuns) {
    struct Case {
        const char* name;
        std::string keys;    // after Alt-O Enter; a Save (Alt-S Enter) follows when saved
        const char* message; // the closing message
        const char* count;   // on the status line at #end
        std::string catalog; // after the run (saved when it had changes)
        std::string out;     // the destination file
    };
    const Case cases[] = {
        {"select: Y on the third, End on the fifth", "D S n n y n End", "Deleted 1 entries.",
         "     4 Entries", joined({1, 2, 4, 5}), ""},
        {"Esc at the first question", "D S Esc", "Deleted 0 entries.", "     5 Entries",
         joined({1, 2, 3, 4, 5}), ""},
        {"A in select mode does nothing", "D S a y End", "Deleted 1 entries.", "     4 Entries",
         joined({2, 3, 4, 5}), ""},
        {"matching with A at the first match", "D m 'zip' Enter a", "Deleted 3 entries.",
         "     2 Entries", joined({2, 4}), ""},
        {"non-matching, each asked", "D n 'zip' Enter y n", "Deleted 1 entries.", "     4 Entries",
         joined({1, 3, 4, 5}), ""},
        {"newer than every entry asks nothing", "D w '123199' Enter", "Deleted 0 entries.",
         "     5 Entries", joined({1, 2, 3, 4, 5}), ""},
        {"older with A", "D O '020393' Enter a", "Deleted 2 entries.", "     3 Entries",
         joined({3, 4, 5}), ""},
        {"extract: Esc after two Y keeps what was appended", "E S " + dest() + "y y Esc",
         "Extracted 0 entries.", "     5 Entries", joined({1, 2, 3, 4, 5}), joined({1, 2}, true)},
        {"extract matching", "E m 'second' Enter " + dest() + "y", "Extracted 1 entries.",
         "     5 Entries", joined({1, 2, 3, 4, 5}), joined({2}, true)},
        {"move newer with A", "M w '020393' Enter " + dest() + "a", "Moved 2 entries.",
         "     3 Entries", joined({1, 2, 3}), joined({4, 5}, true)},
    };
    for (const Case& c : cases) {
        write_file(wb.dir / "LIB.CAT", joined({1, 2, 3, 4, 5}));
        fs::remove(wb.dir / "OUT.TXT");
        EXPECT_EQ(wb.run("Alt-O Enter " + c.keys + " #message Enter #end Alt-S Enter Alt-X"), 0)
            << c.name;
        EXPECT_THAT(wb.row("message", 12), Shows(HasSubstr(c.message))) << c.name;
        EXPECT_THAT(wb.row("end", 24), Shows(HasSubstr(c.count))) << c.name;
        EXPECT_EQ(catalog(), c.catalog) << c.name;
        EXPECT_EQ(fs::exists(wb.dir / "OUT.TXT") ? out_file() : "", c.out) << c.name;
        EXPECT_FALSE(fs::exists(wb.dir / "TARVIX.$$W")) << c.name;
    }
}

TEST_F(EditCommands, QuestionsShowTheEntryAndThePromptLine) {
    EXPECT_EQ(wb.run("Alt-O Enter D S #first n #second Esc Enter Alt-X"), 0);
    EXPECT_THAT(wb.row("first", 0), Shows(HasSubstr("Entry      1")));
    EXPECT_THAT(wb.row("first", 2), Shows("ONE.ZIP/Bin     Bytes:    100, Count:    1, 01-Feb-93"));
    EXPECT_THAT(wb.row("first", 24), Shows(HasSubstr("   Delete? (Y/N)   ESC-Abandon   END-Done")));
    EXPECT_THAT(wb.row("second", 0), Shows(HasSubstr("Entry      2")));

    EXPECT_EQ(wb.run("Alt-O Enter M m Enter " + dest() + "#asked Esc Enter Alt-X"), 0);
    EXPECT_THAT(wb.row("asked", 24),
                Shows(HasSubstr("   Move? (Y/N)  A-Move all  ESC-Abandon  END-Done")));
}

TEST_F(EditCommands, ExtractingTwiceAppendsTwice) {
    const std::string once = "Alt-O Enter E m 'third' Enter " + dest() + "y Enter ";
    EXPECT_EQ(wb.run(once + once + "Alt-X"), 0);
    EXPECT_EQ(out_file(), joined({3, 3}, true));
    EXPECT_NE(read_file(wb.dir / "TARVEN.CFG").find("DEST=" + wb.shown("OUT.TXT") + "\r\n"),
              std::string::npos);
}

TEST_F(EditCommands, DeletingEveryEntryLeavesNothingLoadedAndNothingToSave) {
    EXPECT_EQ(wb.run("Alt-O Enter D m Enter a #message Enter #end V B #browsed Alt-X"), 0);
    EXPECT_THAT(wb.row("message", 12), Shows(HasSubstr("Deleted 5 entries.")));
    EXPECT_THAT(wb.row("end", 24), Shows(HasSubstr("     0 Entries")));
    EXPECT_FALSE(wb.ever_showed("not saved"));
    EXPECT_THAT(wb.row("browsed", 0), Shows(Not(HasSubstr("Entry")))); // nothing to browse
    EXPECT_EQ(catalog(), joined({1, 2, 3, 4, 5}));
}

TEST_F(EditCommands, AMovedLongEntryReachesTheDestinationWhole) {
    std::string long_entry =
        "[70000,100]    Lib: 3\r\nLONG.TXT/Asc    Bytes:    900, Count:    9, "
        "06-Feb-93\r\n\r\n";
    for (int i = 1; i <= 30; ++i)
        long_entry += "   line " + std::to_string(i) + "\r\n";
    long_entry += "   " + std::string(150, 'w') + "\r\n";
    write_file(wb.dir / "LIB.CAT", kEntries[0] + long_entry + kEntries[1]);
    EXPECT_EQ(wb.run("Alt-O Enter M m 'line 7' Enter " + dest() + "y Enter Alt-S Enter Alt-X"), 0);
    EXPECT_EQ(out_file(), long_entry);
    EXPECT_EQ(catalog(), kEntries[0] + kEntries[1]);
}

TEST_F(EditCommands, DestinationFailures) {
    // A destination that cannot be opened is asked for again.
    EXPECT_EQ(
        wb.run("Alt-O Enter E S '" + wb.dir / "NO/SUCH/OUT.TXT" + "' Enter Enter #again Esc Alt-X"),
        0);
    EXPECT_TRUE(wb.ever_showed("ERROR opening " + wb.shown("NO/SUCH/OUT.TXT")));
    EXPECT_THAT(wb.row("again", 11), Shows(HasSubstr("Destination file:")));

    // A full disk on the destination: reported, the index as it was.
    EXPECT_EQ(wb.run("Alt-O Enter M S Ctrl-Y '/dev/full' Enter y Enter #end Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("ERROR writing /DEV/FULL. Disk full?"));
    EXPECT_THAT(wb.row("end", 24), Shows(HasSubstr("     5 Entries")));
    EXPECT_FALSE(wb.ever_showed("not saved"));
}

TEST_F(EditCommands, AFullDiskOnTheWorkFileLeavesTheIndex) {
    // The index on a disk with room for it and no more: the new index cannot be written.
    SmallDisk disk(16 * 4096);
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    write_file(disk / "FILLER", std::string(15 * 4096, 'f'));
    write_file(wb.dir / "TARVEN.CFG",
               "PATH=" + wb.dir / "LIB.CAT" + "\r\nTEMP=" + disk.path() + "/\r\n");
    EXPECT_EQ(wb.run("Alt-O Enter D S y End #failed Enter #end Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("ERROR writing " + upper(disk / "TARVIX.$$W") + ". Disk full?"));
    EXPECT_THAT(wb.row("end", 24), Shows(HasSubstr("     5 Entries")));
    EXPECT_FALSE(wb.ever_showed("Deleted"));
    EXPECT_FALSE(fs::exists(disk / "TARVIX.$$W"));
    EXPECT_FALSE(wb.ever_showed("not saved"));
}

} // namespace
} // namespace tarv::test
