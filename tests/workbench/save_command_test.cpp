// Save, Convert and the save prompt end to end on the kit's test back end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "kit/test_backend.hpp"
#include "platform/file_stamp.hpp"
#include "workbench/commands.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

const std::string kCatalog =
    "[71234,567]    Lib: 7\r\n"
    "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93\r\n"
    "\r\n"
    "   Title: first file of the library\r\n"
    "[71234,567]    Lib: 7\r\n"
    "TWO.ZIP/Bin     Bytes:    200, Count:    2, 08-Feb-93\r\n"
    "\r\n"
    "   Title: second file\r\n"
    "[70000,100]    Lib:12\r\n"
    "THREE.ZIP/Bin   Bytes:    300, Count:    3, 09-Feb-93\r\n"
    "\r\n"
    "   Title: third file\r\n";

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

// The save prompt on its own: nothing else changes an index yet.
class SavePrompt : public ::testing::Test {
protected:
    kit::DialogResult ask(const std::string& keys) {
        backend = std::make_unique<kit::TestBackend>("");
        EXPECT_TRUE(backend->push(keys)) << backend->error();
        kit::Screen screen(*backend);
        workbench::Session session(screen);
        session.names.catalog = FileSpec::from_full_name(dir / "LIB.CAT");
        session.catalog.loaded = true;
        session.catalog.saved = saved;
        const kit::DialogResult result = workbench::save_prompt(
            {session.frame, session.names, session.settings, session.catalog});
        saved = session.catalog.saved;
        return result;
    }
    TempDir dir;
    bool saved = false;
    std::unique_ptr<kit::TestBackend> backend;
};

TEST_F(SavePrompt, AsksOnlyWithChangesAndGivesUpOnlyOnEsc) {
    EXPECT_EQ(ask("#asked x N"), kit::DialogResult::Accepted);
    EXPECT_THAT(row_at(*backend, "asked", 12),
                Shows(HasSubstr("LIB.CAT not saved.  Save it now? (Y/N)")));
    EXPECT_EQ(ask("Esc"), kit::DialogResult::Escaped);
    // Y runs Save, whose dialog is left here with Esc: nothing is saved, so the action that
    // asked is given up and the changes stay.
    EXPECT_EQ(ask("y #dialog Esc"), kit::DialogResult::Escaped);
    EXPECT_THAT(row_at(*backend, "dialog", 3), Shows(HasSubstr("SAVE CATALOG")));
    EXPECT_FALSE(saved);
    saved = true;
    EXPECT_EQ(ask(""), kit::DialogResult::Accepted);
    EXPECT_EQ(backend->steps_read(), 0u);
}

} // namespace
} // namespace tarv::test
