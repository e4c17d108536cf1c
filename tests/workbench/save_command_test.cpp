// Save, Convert and the save prompt end to end on the kit's test back end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "kit/test_backend.hpp"
#include "platform/file_stamp.hpp"
#include "support/ordinary_user.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

const std::string kCatalog = kOne + kTwo + kThree;

class SaveCommand : public ::testing::Test {
protected:
    SaveCommand() {
        write_file(wb.dir / "LIB.CAT", kCatalog);
        wb.configure_catalog("LIB.CAT");
    }
    platform::FileTime time_of(const std::string& path) {
        platform::StampFile file;
        EXPECT_TRUE(file.open(path));
        return file.time().value_or(platform::FileTime{});
    }
    void set_time(const std::string& path, platform::FileTime when) {
        platform::StampFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.set_time(when));
    }
    std::string config() const { return read_file(wb.dir / "TARVEN.CFG"); }

    bool no_scratch_left() const {
        for (const auto& e : fs::directory_iterator(wb.dir.path())) {
            const std::string name = e.path().filename().string();
            if (name.find('$') != std::string::npos)
                return false;
        }
        return true;
    }
    WorkbenchRun wb;
};

TEST_F(SaveCommand, SaveUnderANewNameLoadsItAndLeavesTheOldFile) {
    EXPECT_EQ(wb.run("Alt-O Enter Alt-S Tab Ctrl-Y 'new.cat' Enter #saved Alt-X"), 0);
    EXPECT_EQ(read_file(wb.dir / "NEW.CAT"), kCatalog);
    EXPECT_EQ(read_file(wb.dir / "LIB.CAT"), kCatalog);
    EXPECT_TRUE(config().starts_with("PATH=" + wb.shown("NEW.CAT") + "\r\n"));
    EXPECT_THAT(wb.row("saved", 24), Shows(HasSubstr(" NEW.CAT")));
    EXPECT_TRUE(no_scratch_left());
}

TEST_F(SaveCommand, SameTimeKeepsTheCatalogsStampOrTakesTheSavesOwn) {
    const platform::FileTime old{740000000, 123456789};
    set_time(wb.dir / "LIB.CAT", old);
    EXPECT_EQ(wb.run("Alt-O Enter Alt-S Enter Alt-X"), 0);
    EXPECT_EQ(read_file(wb.dir / "LIB.CAT"), kCatalog);
    EXPECT_EQ(time_of(wb.dir / "LIB.CAT"), old);
    EXPECT_TRUE(no_scratch_left());

    // N in the third field: the saved file has the time of the save.
    EXPECT_EQ(wb.run("Alt-O Enter Alt-S Tab Tab 'N' Enter Alt-X"), 0);
    EXPECT_GT(time_of(wb.dir / "LIB.CAT").seconds, old.seconds + 1000000);
    EXPECT_NE(config().find("SAMETIME=N\r\n"), std::string::npos);
}

TEST_F(SaveCommand, EscInTheDialogChangesNothing) {
    EXPECT_EQ(wb.run("Alt-O Enter Alt-X"), 0);
    const std::string opened = config();
    EXPECT_EQ(wb.run("Alt-O Enter Alt-S Tab Ctrl-Y 'X' Tab 'N' Esc #left Alt-X"), 0);
    EXPECT_EQ(config(), opened);
    EXPECT_EQ(read_file(wb.dir / "LIB.CAT"), kCatalog);
    EXPECT_FALSE(fs::exists(wb.dir / "X"));
    EXPECT_THAT(wb.row("left", 24), Shows(HasSubstr("LIB.CAT")));
}

TEST_F(SaveCommand, ATemporaryNameThatIsTheSourceItselfIsNotUsed) {
    // Saving LIB.CA$ onto itself: the destination with a final '$' is the file being read.
    fs::rename(wb.dir / "LIB.CAT", wb.dir / "LIB.CA$");
    wb.configure_catalog("LIB.CA$");
    EXPECT_EQ(wb.run("Alt-O Enter Alt-S Enter Alt-X"), 0);
    EXPECT_EQ(read_file(wb.dir / "LIB.CA$"), kCatalog);
    EXPECT_FALSE(fs::exists(wb.dir / "LIB.CA$$"));
}

TEST_F(SaveCommand, AFullDiskDuringTheWriteLeavesTheCatalogAndItsName) {
    // Files of this process may not grow past 256 bytes: the temporary catalog's write fails.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{256, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int status = wb.run("Alt-O Enter Alt-S Tab Ctrl-Y 'NEW.CAT' Enter Enter #failed Alt-X");
    const rlimit large{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &large);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(wb.ever_showed("ERROR writing " + wb.shown("NEW.CA$") + ". Disk full?"));
    EXPECT_THAT(config(), Not(HasSubstr("NEW.CAT"))); // the configuration changes only on success
    EXPECT_EQ(read_file(wb.dir / "LIB.CAT"), kCatalog);
    EXPECT_FALSE(fs::exists(wb.dir / "NEW.CAT"));
    EXPECT_TRUE(no_scratch_left());
    EXPECT_THAT(wb.row("failed", 24),
                Shows(AllOf(HasSubstr("LIB.CAT"), HasSubstr("     3 Entries"))));
}

TEST_F(SaveCommand, ConvertRewritesTheHeadersAndMakesTheStandardTemplateCurrent) {
    write_file(wb.dir / "OLD.TPL",
               "-=,1\r\nNAME=1,2,14\r\nID=1,17,12\r\nLIB=2,2,2\r\n"
               "BYTES=2,5,7\r\nCOUNT=2,13,5\r\nDATE=2,19,9\r\n");
    write_file(wb.dir / "LIB.CAT",
               "=TOOLS.ZIP/Bin  71234,567\r\n"
               " 12   34567   123 07-Feb-93\r\n"
               "   Title: tools\r\n");
    write_file(wb.dir / "TARVEN.CFG",
               "PATH=" + wb.dir / "LIB.CAT" + "\r\nTPL=" + wb.dir / "OLD.TPL" + "\r\n");
    EXPECT_EQ(wb.run("Alt-O Enter F C Enter #converted Alt-X"), 0);
    EXPECT_EQ(read_file(wb.dir / "LIB.CAT"),
              "[71234,567]    Lib:12\r\n"
              "TOOLS.ZIP/Bin   Bytes:  34567, Count:  123, 07-Feb-93\r\n"
              "\r\n"
              "   Title: tools\r\n");
    EXPECT_NE(config().find("TPL=" + wb.shown("TARVSTD.TPL") + "\r\n"), std::string::npos);
    EXPECT_THAT(wb.row("converted", 24), Shows(HasSubstr("     1 Entries")));
}

TEST_F(SaveCommand, AfterASortNoEntryIsLostAndTheOpeningLinesStayOnTop) {
    // A capture's opening lines, and no line end at the end of the file.
    const std::string opening = "IBM Systems Forum, library 12\r\nCaptured 04/01/93\r\n\r\n";
    const std::string last = kThree.substr(0, kThree.size() - 2);
    write_file(wb.dir / "LIB.CAT", opening + kOne + kTwo + last);
    fs::copy_file(std::string(TARV_BIN_DIR) + "/recseq", wb.dir / "recseq");
    // Sorted by name, descending: TWO, THREE, ONE.
    EXPECT_EQ(wb.run("Alt-O Enter Ctrl-S 'ND' Space Space Enter Alt-S Enter #saved Alt-X"), 0);
    EXPECT_EQ(read_file(wb.dir / "LIB.CAT"), opening + kTwo + last + "\r\n" + kOne);
    EXPECT_THAT(wb.row("saved", 24), Shows(HasSubstr("     3 Entries")));
    EXPECT_TRUE(no_scratch_left());
}

TEST_F(SaveCommand, RejectedEntriesAreNamedWhenTheSavedCatalogLeavesThemOut) {
    const std::string rejected = "[7123]         Lib: 7\r\nBAD/Bin\r\n\r\n";
    write_file(wb.dir / "LIB.CAT", kOne + rejected + kTwo);
    // The rejects warning at the open, then the word after the Save; a second Save (of a
    // catalog without rejected entries) says nothing more.
    EXPECT_EQ(wb.run("Alt-O Enter Enter Alt-S Enter Enter Alt-S Enter #again Alt-X"), 0);
    EXPECT_EQ(read_file(wb.dir / "LIB.CAT"), kOne + kTwo);
    EXPECT_TRUE(wb.ever_showed("1 rejected entries are not in the saved catalog; see TARVEN.REJ"));
    EXPECT_FALSE(wb.ever_showed("2 rejected"));
    EXPECT_THAT(wb.row("again", 24), Shows(HasSubstr("     2 Entries")));
}

TEST_F(SaveCommand, AConvertThatDoesNotFitWritesNothingAndKeepsTheTemplate) {
    // A size of eight digits: the standard layout's size field holds seven.
    write_file(wb.dir / "WIDE.TPL",
               "-=,1\r\nNAME=1,2,14\r\nID=1,17,12\r\nLIB=2,1,2\r\nBYTES=2,4,9\r\nCOUNT=2,14,7\r\n"
               "DATE=2,22,9\r\n");
    const std::string catalog =
        "=BIG.ZIP/Bin    71234,567\r\n"
        "12 12345678  123     07-Feb-93\r\n"
        "   Title: big\r\n";
    write_file(wb.dir / "LIB.CAT", catalog);
    write_file(wb.dir / "TARVEN.CFG",
               "PATH=" + wb.dir / "LIB.CAT" + "\r\nTPL=" + wb.dir / "WIDE.TPL" + "\r\n");
    const std::string config_before = config();
    EXPECT_EQ(wb.run("Alt-O Enter F C Enter Enter V B #browsed Esc Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("1 entry does not fit the standard layout (BIG.ZIP). Nothing"));
    EXPECT_EQ(read_file(wb.dir / "LIB.CAT"), catalog);
    EXPECT_THAT(config(), HasSubstr("TPL=" + wb.shown("WIDE.TPL") + "\r\n"));
    EXPECT_THAT(wb.row("browsed", 1), Shows(HasSubstr("=BIG.ZIP/Bin")));
    EXPECT_TRUE(no_scratch_left());
}

// The keys of a script, and at the mark #change a change of the catalog by another program.
class ChangingBackend : public kit::TestBackend {
public:
    explicit ChangingBackend(std::function<void()> change) : change_(std::move(change)) {}
    kit::Event read_event(int timeout_ms) override {
        if (change_ && mark_step("change") == steps_read())
            std::exchange(change_, nullptr)();
        return kit::TestBackend::read_event(timeout_ms);
    }

private:
    std::function<void()> change_;
};

TEST_F(SaveCommand, ACatalogChangedOnDiskIsNotReadByTheOldOffsets) {
    const std::string catalog = read_file(wb.dir / "LIB.CAT");
    const std::string shorter = "[71234,567] Lib: 7" + catalog.substr(catalog.find("\r\n"));
    struct Change {
        const char* what;
        std::function<void(const std::string&)> apply;
    } changes[] = {
        {"edited into a new file",
         [&](const std::string& path) {
             write_file(path + ".new", shorter);
             fs::rename(path + ".new", path);
         }},
        {"appended to",
         [&](const std::string& path) { std::ofstream(path, std::ios::app) << "more\r\n"; }},
        {"cut in place", [&](const std::string& path) { fs::resize_file(path, 100); }},
    };
    const std::string path = wb.dir / "LIB.CAT";
    const std::string message = "LIB.CAT changed since it was opened. Open it again.";
    for (const Change& c : changes) {
        write_file(path, catalog);
        wb.run_on(std::make_unique<ChangingBackend>([&] { c.apply(path); }),
                  "Alt-O Enter #change Alt-S Enter #refused Enter Alt-X N");
        EXPECT_TRUE(wb.ever_showed(message)) << c.what;
        EXPECT_NE(read_file(path), catalog) << c.what; // as the other program left it
        EXPECT_TRUE(no_scratch_left()) << c.what;
    }
    // A FIFO put in the catalog's place is not even opened (its open would wait for a writer).
    for (const char* command : {"V B", "Alt-S Enter", "F u Enter"}) {
        write_file(path, catalog);
        wb.run_on(std::make_unique<ChangingBackend>([&] {
                      fs::remove(path);
                      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
                  }),
                  std::string("Alt-O Enter #change ") + command + " #refused Enter Esc Esc Alt-X");
        EXPECT_TRUE(wb.ever_showed(message)) << command;
        EXPECT_TRUE(fs::is_fifo(path)) << command;
        fs::remove(path);
    }
    // Every command that reads entries by their offsets refuses as Save does, and writes
    // nothing (no destination is made).
    const char* commands[] = {"V B", "V s 'zip' Enter", "E m 'zip' Enter",
                              "M S", "F u Enter",       "F C"};
    for (const char* command : commands) {
        write_file(path, catalog);
        wb.run_on(std::make_unique<ChangingBackend>([&] { changes[1].apply(path); }),
                  std::string("Alt-O Enter #change ") + command + " #refused Enter Esc Esc Alt-X");
        EXPECT_TRUE(wb.ever_showed(message)) << command;
        EXPECT_EQ(read_file(path), catalog + "more\r\n") << command;
        EXPECT_FALSE(fs::exists(wb.dir / "OUT.CAT")) << command;
    }
}

TEST_F(SaveCommand, ACatalogTheUserMayNotWriteIsNotReplaced) {
    const std::string path = wb.dir / "LIB.CAT";
    for (const std::string file : {"TARVSTD.TPL", "TARVEN.HLP", "TARVEN.CFG", "LIB.CAT"})
        fs::permissions(wb.dir / file, fs::perms::owner_read | fs::perms::owner_write |
                                           fs::perms::group_read | fs::perms::others_read);
    // Another owner's file (0644) in a directory the user may write; and the user's own 0444
    // file: Save refuses both with the file error, and the configuration stays as it was.
    EXPECT_TRUE(as_ordinary_user(wb.dir.path(), [&] {
        const std::string before = config();
        const int status = wb.run("Alt-O Enter D S y End Enter Alt-S Enter #refused Enter Alt-X N");
        return status == 0 && wb.ever_showed("ERROR opening " + wb.shown("LIB.CAT")) &&
               read_file(path) == kCatalog && config().find("PATH=") != std::string::npos &&
               no_scratch_left();
    }));
    EXPECT_EQ(read_file(path), kCatalog);
    if (::geteuid() == 0)
        ::chown(path.c_str(), 65534, 65534);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(as_ordinary_user(wb.dir.path(), [&] {
        const int status = wb.run("Alt-O Enter D S y End Enter Alt-S Enter #refused Enter Alt-X N");
        return status == 0 && wb.ever_showed("ERROR opening " + wb.shown("LIB.CAT")) &&
               read_file(path) == kCatalog;
    }));
}

TEST_F(SaveCommand, TheSavedCatalogKeepsItsPermissionsAndAFileNamedLikeTheTemporaryIsLeftAlone) {
    const std::string path = wb.dir / "LIB.CAT";
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    write_file(wb.dir / "LIB.CA$", "the user's own file\r\n");
    EXPECT_EQ(wb.run("Alt-O Enter D S y End Enter Alt-S Enter Alt-X"), 0);
    EXPECT_EQ(read_file(path), kTwo + kThree);
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(read_file(wb.dir / "LIB.CA$"), "the user's own file\r\n");
}

TEST_F(SaveCommand, YAtTheSavePromptGoesBackToTheMenuWhenNothingWasSaved) {
    // Y, then Esc in the Save dialog: the program goes on with the deletion still loaded; the
    // next Exit asks again.
    EXPECT_EQ(wb.run("Alt-O Enter D S y End Enter Alt-X y Esc #back Alt-X n"), 0);
    EXPECT_THAT(wb.row("back", 24), Shows(HasSubstr("     2 Entries")));
    EXPECT_EQ(wb.backend->steps_left(), 0u);
    EXPECT_EQ(read_file(wb.dir / "LIB.CAT"), kCatalog);
}

// The save prompt on its own, over a catalog said to hold changes: nothing else changes an
// index yet.
class SavePrompt : public ::testing::Test {
protected:
    workbench::CommandResult ask(const std::string& keys, bool saved = false) {
        bench.session.catalog.loaded = true;
        bench.session.catalog.saved = saved;
        return bench.save_prompt(keys);
    }
    CommandBench bench;
};

TEST_F(SavePrompt, AsksOnlyWithChangesAndGivesUpOnlyOnEsc) {
    using workbench::CommandResult;
    // N gives the changes up: the catalog counts as saved from then on.
    EXPECT_EQ(ask("#asked x N").end, CommandResult::Done);
    EXPECT_THAT(row_at(bench.backend, "asked", 12),
                Shows(HasSubstr("LIB.CAT not saved.  Save it now? (Y/N)")));
    EXPECT_TRUE(bench.session.catalog.saved);
    EXPECT_EQ(ask("Esc").end, CommandResult::Cancelled);
    EXPECT_FALSE(bench.session.catalog.saved);
    // Y runs Save, whose dialog is left here with Esc: nothing is saved, so the action that
    // asked is given up and the changes stay.
    EXPECT_EQ(ask("y #dialog Esc").end, CommandResult::Cancelled);
    EXPECT_THAT(row_at(bench.backend, "dialog", 3), Shows(HasSubstr("SAVE CATALOG")));
    EXPECT_FALSE(bench.session.catalog.saved);
    const std::size_t read = bench.backend.steps_read();
    EXPECT_EQ(ask("", true).end, CommandResult::Done);
    EXPECT_EQ(bench.backend.steps_read(), read);
}

} // namespace
} // namespace tarv::test
