// Delete, Extract and Move end to end: the index they leave (seen through Save), the
// destination file byte for byte, the status line and the closing message.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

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
        {"End at the first question", "D S End", "Deleted 0 entries.", "     5 Entries",
         joined({1, 2, 3, 4, 5}), ""},
        {"move: End at the first question", "M S " + dest() + "End", "Moved 0 entries.",
         "     5 Entries", joined({1, 2, 3, 4, 5}), ""},
        {"extract: End after two Y keeps what was appended", "E S " + dest() + "y y End",
         "Extracted 2 entries.", "     5 Entries", joined({1, 2, 3, 4, 5}), joined({1, 2}, true)},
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

// Every command in every mode ends with the number it took, said the same way: Y answers to
// the end, A, Y then End, Y then Esc (nothing taken: the index stays), and nothing qualifying.
TEST_F(EditCommands, EveryCommandAndModeSaysHowManyItTook) {
    struct Command {
        const char* menu;
        const char* verb;
        bool asks_destination;
    };
    const Command commands[] = {{"D", "Delet", false}, {"E", "Extract", true}, {"M", "Mov", true}};
    struct Mode {
        const char* name;
        std::string item; // the menu item and its prompt
        int qualifying;
    };
    const Mode modes[] = {
        {"select", "S", 5},
        {"matching", "m 'zip' Enter", 3},     // 1, 3, 5
        {"non-matching", "n 'zip' Enter", 2}, // 2, 4
        {"newer", "w '020293' Enter", 3},     // 3, 4, 5 (mmddyy)
        {"older", "O '020493' Enter", 3},     // 1, 2, 3
    };
    struct Ending {
        const char* name;
        std::string select_keys; // A does nothing in select mode
        std::string keys;        // "every Y": one Y per qualifying entry
        int taken;               // -1: every qualifying entry
    };
    const Ending endings[] = {
        {"Y to every entry", "every Y", "every Y", -1},
        {"A", "a y End", "a", -1},
        {"Y, then End", "y End", "y End", 1},
        {"Y, then Esc", "y Esc", "y Esc", 0},
    };
    for (const Command& command : commands) {
        const std::string dest_keys = command.asks_destination ? dest() : "";
        for (const Mode& mode : modes) {
            for (const Ending& ending : endings) {
                const bool select = mode.item == "S";
                const int taken = ending.taken >= 0              ? ending.taken
                                  : select && ending.keys == "a" ? 1
                                                                 : mode.qualifying;
                std::string answers = select ? ending.select_keys : ending.keys;
                if (answers == "every Y") {
                    answers.clear();
                    for (int i = 0; i < mode.qualifying; ++i)
                        answers += "y ";
                }
                const std::string keys =
                    std::string(command.menu) + " " + mode.item + " " + dest_keys + answers;
                write_file(wb.dir / "LIB.CAT", joined({1, 2, 3, 4, 5}));
                fs::remove(wb.dir / "OUT.TXT");
                EXPECT_EQ(wb.run("Alt-O Enter " + keys + " #message Enter Alt-X N"), 0) << keys;
                const std::string said =
                    std::string(command.verb) + "ed " + std::to_string(taken) + " entries.";
                EXPECT_THAT(wb.row("message", 12), Shows(HasSubstr(said)))
                    << mode.name << ", " << ending.name << ": " << keys;
            }
        }
        // Nothing qualifies: no question, and none taken.
        const std::string keys = std::string(command.menu) + " m 'nowhere' Enter " + dest_keys;
        EXPECT_EQ(wb.run("Alt-O Enter " + keys + " #message Enter Alt-X"), 0) << keys;
        EXPECT_THAT(wb.row("message", 12),
                    Shows(HasSubstr(std::string(command.verb) + "ed 0 entries.")))
            << keys;
    }
}

TEST_F(EditCommands, ARunThatTakesNothingMakesNoDestination) {
    for (const std::string& keys :
         {"E m 'nowhere' Enter " + dest(), "E S " + dest() + "End", "M S " + dest() + "n n n n n",
          "M m 'zip' Enter " + dest() + "Esc"}) {
        fs::remove(wb.dir / "OUT.TXT");
        EXPECT_EQ(wb.run("Alt-O Enter " + keys + " Enter Alt-X n"), 0) << keys;
        EXPECT_FALSE(fs::exists(wb.dir / "OUT.TXT")) << keys;
        // A destination that was there stays as it was.
        write_file(wb.dir / "OUT.TXT", "mine\r\n");
        EXPECT_EQ(wb.run("Alt-O Enter " + keys + " Enter Alt-X n"), 0) << keys;
        EXPECT_EQ(out_file(), "mine\r\n") << keys;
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

// The destination as it stood before a run, and as an Extract of two entries leaves it: a DOS
// file's closing Ctrl-Z bytes gone, a last line without a line end ended, everything else kept.
struct DestinationCase {
    const char* name;
    std::optional<std::string> before; // nothing: no such file
    std::string ready;                 // what the appended entries follow
};

const DestinationCase kDestinations[] = {
    {"a new file", std::nullopt, ""},
    {"empty", "", ""},
    {"ending in Ctrl-Z", "kept\r\n\x1a", "kept\r\n"},
    {"ending in Ctrl-Z Ctrl-Z", "kept\r\n\x1a\x1a", "kept\r\n"},
    {"nothing but Ctrl-Z", "\x1a", ""},
    {"more Ctrl-Z than an entry has bytes", "kept\r\n" + std::string(400, '\x1a'), "kept\r\n"},
    {"without a final line end", "kept", "kept\r\n"},
    {"without a final line end, then Ctrl-Z", "kept\x1a", "kept\r\n"},
    {"LF-only lines", "one\ntwo\n", "one\ntwo\n"},
    {"LF-only lines, the last without its end", "one\ntwo", "one\ntwo\r\n"},
    {"ending in a bare CR", "kept\r", "kept\r"},
    {"a Ctrl-Z inside, not at the end", "a\x1a\r\nb\r\n", "a\x1a\r\nb\r\n"},
};

// Two Y answers and Esc: Extract keeps both entries, Move puts the destination back byte for
// byte (the index keeps every entry). In catalog order and after a sort (newest first).
TEST_F(EditCommands, AppendingToADestinationAndGivingUpAMove) {
    fs::copy_file(std::string(TARV_BIN_DIR) + "/recseq", wb.dir / "recseq");
    struct Order {
        const char* name;
        const char* keys;
        std::string taken; // the entries the answers take, as appended
    };
    const Order orders[] = {
        {"catalog order", "", joined({1, 3}, true)},
        {"sorted", "Ctrl-S Enter ", joined({5, 3}, true)},
    };
    for (const Order& order : orders) {
        for (const DestinationCase& c : kDestinations) {
            SCOPED_TRACE(std::string(order.name) + ", " + c.name);
            for (const char* command : {"E", "M"}) {
                const bool move = command[0] == 'M';
                fs::remove(wb.dir / "OUT.TXT");
                if (c.before)
                    write_file(wb.dir / "OUT.TXT", *c.before);
                EXPECT_EQ(wb.run("Alt-O Enter " + std::string(order.keys) + command + " S Ctrl-Y " +
                                 dest() + "y n y Esc Enter #end Alt-X n"),
                          0);
                EXPECT_THAT(wb.row("end", 24), Shows(HasSubstr("     5 Entries")));
                if (move && !c.before) {
                    EXPECT_FALSE(fs::exists(wb.dir / "OUT.TXT")) << "Move";
                } else {
                    EXPECT_EQ(out_file(), move ? *c.before : c.ready + order.taken) << command;
                }
            }
        }
    }
    EXPECT_EQ(catalog(), joined({1, 2, 3, 4, 5}));
}

// Each of the workbench's own files, by any name that reaches it, is refused with a pop-up that
// says what it is, and the prompt comes back; the file stays as it was.
TEST_F(EditCommands, TheWorkbenchsOwnFilesAreNoDestination) {
    write_file(wb.dir / "TARVEN.REJ", "rejected before\r\n");
    fs::create_directory(wb.dir / "SUB");
    fs::create_symlink(wb.dir / "LIB.CAT", wb.dir / "LINK.TXT");
    fs::create_hard_link(wb.dir / "LIB.CAT", wb.dir / "HARD.TXT");
    fs::create_symlink(wb.dir / "TARVIX.$$W", wb.dir / "WORK.LNK"); // leads to no file yet
    struct Case {
        std::string typed;
        const char* shown;
        const char* own; // the file refused
    };
    const Case cases[] = {
        {wb.dir / "LIB.CAT", "LIB.CAT is the open catalog. Choose another destination.", "LIB.CAT"},
        {wb.dir / "sub/../lib.cat", "LIB.CAT is the open catalog.", "LIB.CAT"},
        {wb.dir / "LINK.TXT", "LINK.TXT is the open catalog.", "LIB.CAT"},
        {wb.dir / "HARD.TXT", "HARD.TXT is the open catalog.", "LIB.CAT"},
        {wb.dir / "TARVIX.$", "TARVIX.$ is the workbench's index file. Choose another", "TARVIX.$"},
        {wb.dir / "TARVIX.$$W", "TARVIX.$$W is the workbench's work file.", "TARVIX.$$W"},
        {wb.dir / "WORK.LNK", "WORK.LNK is the workbench's work file.", "TARVIX.$$W"},
        {wb.dir / "tarvix.$$u", "TARVIX.$$U is the workbench's undo file.", "TARVIX.$$U"},
        {wb.dir / "tarven.rej", "TARVEN.REJ is the workbench's reject file.", "TARVEN.REJ"},
        {wb.dir / "TARVEN.CFG", "TARVEN.CFG is the workbench's configuration file.", "TARVEN.CFG"},
    };
    // Every file but the help, by name (the index goes at Exit).
    const auto files = [&] {
        std::map<std::string, std::string> bytes;
        for (const auto& e : fs::directory_iterator(wb.dir.path())) {
            if (e.is_regular_file() && e.path().filename() != "TARVEN.HLP")
                bytes[e.path().filename().string()] = read_file(e.path().string());
        }
        return bytes;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        for (const char* command : {"E", "M"}) {
            EXPECT_EQ(wb.run("Alt-O Enter Alt-X"), 0); // the configuration as Open writes it
            const auto before = files();
            EXPECT_EQ(wb.run("Alt-O Enter " + std::string(command) + " m 'zip' Enter Ctrl-Y '" +
                             c.typed + "' Enter #refused Enter #again Esc #end Alt-X n"),
                      0);
            EXPECT_TRUE(wb.ever_showed(c.shown)) << command;
            EXPECT_THAT(wb.row("again", 11), Shows(HasSubstr("Destination file:"))) << command;
            EXPECT_THAT(wb.row("end", 24), Shows(HasSubstr("     5 Entries"))) << command;
            EXPECT_TRUE(files() == before) << command << ": a file changed";
        }
    }
    EXPECT_EQ(catalog(), joined({1, 2, 3, 4, 5}));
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
    // No room for the undo step either: the user is asked first, and goes on without it.
    EXPECT_EQ(wb.run("Alt-O Enter D S #asked y y End #failed Enter #end Alt-X"), 0);
    EXPECT_THAT(wb.row("asked", 12),
                Shows(HasSubstr("Cannot write TARVIX.$$U: this change could not be undone.")));
    EXPECT_TRUE(wb.ever_showed("ERROR writing " + upper(disk / "TARVIX.$$W") + ". Disk full?"));
    EXPECT_THAT(wb.row("end", 24), Shows(HasSubstr("     5 Entries")));
    EXPECT_FALSE(wb.ever_showed("Deleted"));
    EXPECT_FALSE(fs::exists(disk / "TARVIX.$$W"));
    EXPECT_FALSE(wb.ever_showed("not saved"));
}

} // namespace
} // namespace tarv::test
