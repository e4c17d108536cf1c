// Undo of index changes, the commands called one by one on a session as the main menu runs them:
// each change taken back (the index's bytes, the count, the saved flag and the unsaved mark as
// they were), a Move's entries out of its destination again, steps back to the last Save, and an
// undo step that cannot be kept.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "platform/fault_injection.hpp"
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

// An entry of the standard layout with its lines ended by `eol`; `extra` more description.
std::string entry(const std::string& lib, const std::string& name, const std::string& size,
                  const std::string& title, const std::string& eol, const std::string& extra = "") {
    std::string cell = name + "/Bin";
    cell.resize(16, ' ');
    return "[71234,567]    Lib:" + lib + eol + cell + "Bytes:" + size + ", Count:    1, 07-Feb-93" +
           eol + eol + "   Title: " + title + eol + (extra.empty() ? "" : "   " + extra + eol);
}

// Four entries, ONE.ZIP twice (a duplicate to drop), as real catalogs come.
struct Messy {
    const char* what;
    std::string text;
};

std::string four(const std::string& eol, const std::string& extra = "") {
    return entry(" 7", "ONE.ZIP", "    100", "first", eol) +
           entry(" 9", "TWO.ARC", "    200", "second", eol, extra) +
           entry(" 3", "THREE.ZIP", "    300", "third", eol) +
           entry("12", "ONE.ZIP", "    100", "first again", eol);
}

std::vector<Messy> messy_catalogs() {
    std::string no_final_end = four("\r\n");
    no_final_end.resize(no_final_end.size() - 2);
    return {
        {"CR LF", four("\r\n")},
        {"LF", four("\n")},
        {"CR", four("\r")},
        {"CR CR LF", four("\r\r\n")},
        {"mixed line ends", entry(" 7", "ONE.ZIP", "    100", "first", "\n") +
                                entry(" 9", "TWO.ARC", "    200", "second", "\r\r\n") +
                                entry(" 3", "THREE.ZIP", "    300", "third", "\r") +
                                entry("12", "ONE.ZIP", "    100", "first again", "\r\n")},
        {"no final line end", no_final_end},
        {"Ctrl-Z at the end", four("\r\n") + "\x1a"},
        {"a long line", four("\r\n", std::string(6000, 'L'))},
    };
}

// A change: its keys up to the moment the undo step is kept, and after it; what it leaves in the
// index.
struct Change {
    const char* what;
    std::function<CommandResult(CommandBench&, const std::string& keys)> command;
    std::function<std::string(const std::string& out)> keys_before; // "{out}": the destination
    std::string keys_after;
    Index index;
    // Writes before the undo step's: the destination prompt writes the configuration.
    std::uint64_t writes_before = 0;

    // Runs it; `answer` answers a question about the undo step, and without Y the change
    // stops there.
    CommandResult run(CommandBench& bench, const std::string& out,
                      const std::string& answer = "") const {
        const bool goes_on = answer.empty() || answer.find('y') != std::string::npos;
        return command(bench, keys_before(out) + answer + (goes_on ? keys_after : ""));
    }
};

CommandResult delete_matching(CommandBench& b, const std::string& keys) {
    return b.edit_entries(keys, kDeleteMatching);
}
CommandResult move_matching(CommandBench& b, const std::string& keys) {
    return b.edit_entries(keys, kMoveMatching);
}
std::string search(const std::string& text) {
    return "Ctrl-Y '" + text + "' Enter ";
}
std::string to_file(const std::string& out) {
    return "Ctrl-Y '" + out + "' Enter ";
}
// The Sort dialog's keys: one key (two letters), the others blank.
std::string sort_by(const std::string& key) {
    return "Ctrl-Y '" + key + "' Ctrl-Y Enter ";
}

std::vector<Change> changes() {
    return {
        {"delete matching", delete_matching, [](const std::string&) { return search("TWO"); },
         "y Enter", Index::Replaced},
        {"move matching, every one", move_matching,
         [](const std::string& out) { return search("ZIP") + to_file(out); }, "a Enter",
         Index::Replaced, 1},
        {"sort", [](CommandBench& b, const std::string& keys) { return b.sort(keys); },
         [](const std::string&) { return sort_by("NA"); }, "", Index::Reordered},
        {"delete duplicates",
         [](CommandBench& b, const std::string& keys) { return b.delete_duplicates(keys); },
         [](const std::string&) { return std::string("Enter "); }, "Enter", Index::Replaced},
    };
}

class Undo : public ::testing::Test {
protected:
    Undo() { fs::copy_file(std::string(TARV_BIN_DIR) + "/recseq", bench.dir / "recseq"); }

    // As the menu opens a catalog: changes not saved are given up at the save prompt first.
    void open(const std::string& catalog) {
        if (!bench.session.catalog.saved)
            bench.save_prompt("n");
        write_file(bench.dir / "LIB.CAT", catalog);
        const CommandResult opened = bench.open("Enter");
        ASSERT_EQ(opened.index, Index::Built);
    }
    // The index and what the session holds of it.
    struct State {
        std::string index;
        long count = 0;
        bool saved = true;
        bool loaded = true;
        friend bool operator==(const State&, const State&) = default;
    };
    State state() const {
        const workbench::LoadedCatalog& c = bench.session.catalog;
        return {read_file(bench.dir / "TARVIX.$"), c.entry_total, c.saved, c.loaded};
    }
    std::string out() const { return bench.dir / "OUT.TXT"; }
    std::string undo_file() const { return bench.dir / "TARVIX.$$U"; }
    bool undo_file_exists() const { return fs::exists(undo_file()); }

    CommandBench bench;
};

// Every kind of change on every kind of messy catalog, in catalog order and after a Sort: the
// undo puts back the index byte for byte, its count and the saved flag, and the Move's
// destination (a DOS file ending in Ctrl-Z after a line without its end) with its bytes and time.
TEST_F(Undo, TakesBackEveryKindOfChangeOnMessyCatalogs) {
    const std::string destination = "kept from before\x1a\x1a";
    for (const Messy& catalog : messy_catalogs()) {
        for (const bool sorted_first : {false, true}) {
            for (const Change& change : changes()) {
                SCOPED_TRACE(std::string(catalog.what) + ", " + change.what +
                             (sorted_first ? ", after a Sort" : ""));
                ASSERT_NO_FATAL_FAILURE(open(catalog.text));
                write_file(out(), destination);
                const fs::file_time_type destination_time =
                    fs::last_write_time(out()) - std::chrono::hours(3);
                fs::last_write_time(out(), destination_time);
                if (sorted_first) {
                    // By size, descending: an order of its own, not yet saved.
                    ASSERT_EQ(bench.sort(sort_by("SD")).index, Index::Reordered);
                }
                const State before = state();
                ASSERT_EQ(before.count, 4);

                const CommandResult changed = change.run(bench, out());
                ASSERT_EQ(bench.backend.steps_left(), 0u);
                ASSERT_EQ(changed.index, change.index);
                ASSERT_NE(state(), before);
                EXPECT_THAT(bench.status_line(), HasSubstr("LIB.CAT*"));

                const CommandResult undone = bench.undo("");
                EXPECT_EQ(undone.end, CommandResult::Done);
                EXPECT_EQ(undone.index, change.index);
                EXPECT_EQ(undone.entry_count, 4);
                EXPECT_EQ(undone.saved, sorted_first ? Saved::Unsaved : Saved::Saved);
                EXPECT_EQ(undone.notice, "");
                EXPECT_TRUE(state() == before);
                EXPECT_THAT(bench.status_line(), HasSubstr("     4 Entries"));
                if (sorted_first)
                    EXPECT_THAT(bench.status_line(), HasSubstr("LIB.CAT*"));
                else
                    EXPECT_THAT(bench.status_line(),
                                AllOf(HasSubstr("LIB.CAT"), Not(HasSubstr("LIB.CAT*"))));
                EXPECT_EQ(read_file(out()), destination);
                EXPECT_EQ(fs::last_write_time(out()), destination_time);
                EXPECT_EQ(undo_file_exists(), sorted_first); // the Sort's step is left
            }
        }
    }
}

// The whole catalog moved to a destination the Move made: the index had no entries left, and
// the undo brings the catalog back and the new file goes again.
TEST_F(Undo, BringsBackACatalogEmptiedByAMoveToANewFile) {
    ASSERT_NO_FATAL_FAILURE(open(four("\r\n")));
    const State before = state();
    move_matching(bench, search("/BIN") + to_file(out()) + "a Enter");
    ASSERT_EQ(bench.session.catalog.entry_total, 0);
    ASSERT_FALSE(bench.session.catalog.loaded);
    ASSERT_TRUE(fs::exists(out()));

    bench.undo("");
    EXPECT_TRUE(state() == before);
    EXPECT_FALSE(fs::exists(out()));
    EXPECT_THAT(bench.status_line(), AllOf(HasSubstr("LIB.CAT "), HasSubstr("     4 Entries")));
}

// A destination that another program changed after the Move keeps what it holds; the index
// comes back all the same, and a notice says so.
TEST_F(Undo, AMoveWhoseDestinationChangedSinceLeavesItAsItIs) {
    const std::string kept = "OUT.TXT changed since the Move: it keeps the moved entries.";
    struct Since {
        const char* what;
        std::function<void()> change_it;
        std::string notice;
    };
    const Since changes_since[] = {
        {"appended to", [this] { write_file(out(), read_file(out()) + "a note\r\n"); }, kept},
        {"touched",
         [this] {
             fs::last_write_time(out(), fs::last_write_time(out()) + std::chrono::seconds(5));
         },
         kept},
        {"removed", [this] { fs::remove(out()); }, "OUT.TXT was removed since the Move."},
    };
    for (const auto& [what, change_it, notice] : changes_since) {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(open(four("\r\n")));
        write_file(out(), "kept from before\r\n");
        const State before = state();
        move_matching(bench, search("TWO") + to_file(out()) + "y Enter");
        change_it();
        const bool exists = fs::exists(out());
        const std::string changed = exists ? read_file(out()) : "";

        const CommandResult undone = bench.undo("#notice Enter");
        EXPECT_EQ(undone.notice, notice);
        EXPECT_THAT(row_at(bench.backend, "notice", 12), Shows(HasSubstr(undone.notice)));
        EXPECT_TRUE(state() == before);
        EXPECT_EQ(fs::exists(out()), exists);
        if (exists) {
            EXPECT_EQ(read_file(out()), changed);
        }
    }
}

// Steps go back one at a time as far as the last Save, marks and all; two Moves to the same
// file are taken out of it in turn; then there is nothing to undo.
TEST_F(Undo, StepsGoBackOneAtATimeToTheLastSave) {
    ASSERT_NO_FATAL_FAILURE(open(four("\r\n")));
    delete_matching(bench, search("THREE") + "y Enter");
    ASSERT_EQ(bench.save("Enter").index, Index::Built); // the steps start afresh
    EXPECT_FALSE(undo_file_exists());
    EXPECT_THAT(bench.status_line(), AllOf(HasSubstr("LIB.CAT "), Not(HasSubstr("LIB.CAT*"))));
    write_file(out(), "kept\r\n");
    const std::string destination = read_file(out());

    std::vector<State> states = {state()};
    ASSERT_TRUE(bench.session.catalog.saved);
    delete_matching(bench, search("TWO") + "y Enter");
    states.push_back(state());
    ASSERT_EQ(bench.sort(sort_by("LD")).index, Index::Reordered);
    states.push_back(state());
    move_matching(bench, search("first again") + to_file(out()) + "y Enter");
    states.push_back(state());
    move_matching(bench, search("first") + to_file(out()) + "y Enter");
    ASSERT_EQ(bench.session.catalog.entry_total, 0);
    EXPECT_THAT(bench.status_line(), HasSubstr("     0 Entries"));

    for (std::size_t i = states.size(); i-- > 0;) {
        SCOPED_TRACE("back to step " + std::to_string(i));
        EXPECT_EQ(bench.undo("").end, CommandResult::Done);
        EXPECT_TRUE(state() == states[i]);
        EXPECT_THAT(bench.status_line(),
                    HasSubstr(i == 0 ? "LIB.CAT " : "LIB.CAT*")); // the mark as Save left it
    }
    EXPECT_EQ(read_file(out()), destination);
    EXPECT_FALSE(undo_file_exists());

    const CommandResult nothing = bench.undo("#notice Enter");
    EXPECT_EQ(nothing.end, CommandResult::Cancelled);
    EXPECT_EQ(nothing.notice, "Nothing to undo.");
    EXPECT_THAT(row_at(bench.backend, "notice", 12), Shows(HasSubstr("Nothing to undo.")));
    EXPECT_TRUE(state() == states[0]);
}

// The undo step cannot be written (the disk is full): the user is asked before anything
// changes. N leaves everything as it was, earlier steps included; Y makes the change without a
// way back, and the earlier steps go with it (they no longer lead back one change at a time).
TEST_F(Undo, AStepThatCannotBeKeptIsAskedAboutFirst) {
    const std::string question =
        "Cannot write TARVIX.$$U: this change could not be undone. Go on? (Y/N)";
    for (const Change& change : changes()) {
        for (const char* answer : {"n", "Esc", "y"}) {
            SCOPED_TRACE(std::string(change.what) + ", answered " + answer);
            ASSERT_NO_FATAL_FAILURE(open(four("\r\n")));
            write_file(out(), "kept\r\n");
            delete_matching(bench, search("THREE") + "y Enter"); // an earlier step
            const State before = state();
            const std::string steps = read_file(undo_file());
            const bool yes = std::string(answer) == "y";

            // The undo step's write: a full disk.
            CommandResult changed;
            {
                const platform::FaultPlan plan(
                    {platform::FaultOp::Write, change.writes_before + 1, ENOSPC});
                changed = change.run(bench, out(), "#asked " + std::string(answer) + " ");
                EXPECT_TRUE(plan.fired());
            }
            EXPECT_THAT(row_at(bench.backend, "asked", 12), Shows(HasSubstr(question)));
            if (!yes) {
                EXPECT_EQ(changed.end, CommandResult::Cancelled);
                EXPECT_TRUE(state() == before);
                EXPECT_EQ(read_file(out()), "kept\r\n");
                EXPECT_EQ(read_file(undo_file()), steps);
                // The earlier step still takes its Delete back.
                EXPECT_EQ(bench.undo("").end, CommandResult::Done);
                EXPECT_EQ(state().count, 4);
                continue;
            }
            EXPECT_EQ(changed.index, change.index);
            EXPECT_FALSE(state() == before);
            EXPECT_FALSE(undo_file_exists());
            EXPECT_EQ(bench.undo("Enter").notice, "Nothing to undo.");
        }
    }
}

// A real full disk under the index (TEMP): no room for the undo step. N at the question leaves
// the catalog as it was, with no change to save.
TEST(UndoInTheMenus, NoRoomForTheStepAndNoChange) {
    SmallDisk disk(16 * 4096);
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    WorkbenchRun wb;
    write_file(wb.dir / "LIB.CAT", four("\r\n"));
    write_file(disk / "FILLER", std::string(15 * 4096, 'f'));
    write_file(wb.dir / "TARVEN.CFG",
               "PATH=" + wb.dir / "LIB.CAT" + "\r\nTEMP=" + disk.path() + "/\r\n");
    EXPECT_EQ(wb.run("Alt-O Enter #opened D m Ctrl-Y 'TWO' Enter #asked n #end Alt-X"), 0);
    EXPECT_THAT(wb.row("asked", 12),
                Shows(HasSubstr("Cannot write TARVIX.$$U: this change could not be undone.")));
    EXPECT_THAT(wb.row("end", 24), Shows(AllOf(HasSubstr(" LIB.CAT "), HasSubstr("4 Entries"))));
    EXPECT_FALSE(wb.ever_showed("Delete? (Y/N)"));
    EXPECT_FALSE(wb.ever_showed("not saved"));
    EXPECT_FALSE(fs::exists(disk / "TARVIX.$$U"));
}

// In the menus: F1 on the Delete menu tells of Undo, Alt-Backspace from its open pull-down
// takes the Delete back, and Exit removes the undo file (nothing is left to save, so nothing asks).
TEST(UndoInTheMenus, AltBackspaceUndoesFromAnywhereAndExitRemovesTheSteps) {
    WorkbenchRun wb;
    write_file(wb.dir / "LIB.CAT", four("\r\n"));
    wb.configure_catalog("LIB.CAT");
    EXPECT_EQ(wb.run("Alt-O Enter D m Ctrl-Y 'TWO' Enter y Enter #deleted F1 #help Esc D #pulled "
                     "Alt-Backspace #undone Alt-X"),
              0);
    EXPECT_THAT(wb.row("deleted", 24),
                Shows(AllOf(HasSubstr("LIB.CAT*"), HasSubstr("     3 Entries"))));
    EXPECT_TRUE(wb.ever_showed("keeps them until you Save it; Alt-Backspace (Undo) puts"));
    EXPECT_THAT(wb.row("pulled", 2), Shows(HasSubstr("Select")));
    EXPECT_THAT(wb.row("undone", 24),
                Shows(AllOf(HasSubstr(" LIB.CAT "), HasSubstr("     4 Entries"))));
    EXPECT_FALSE(wb.ever_showed("not saved"));
    EXPECT_FALSE(fs::exists(wb.dir / "TARVIX.$$U"));
    EXPECT_FALSE(fs::exists(wb.dir / "TARVIX.$"));
}

} // namespace
} // namespace tarv::test
