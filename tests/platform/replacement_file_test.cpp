/*
 * Checks ReplacementFile, which writes new contents beside a destination and swaps them in only on
 * commit. The temporary is either a hidden named file or an unnamed one. write turns LF into CR LF
 * and write_raw passes bytes unchanged. After the first failure every write is refused, and commit
 * reports that error. The fixture runs each test once per temporary kind and checks that the
 * destination keeps its old contents until commit and that no temporary is left afterwards.
 * Further tests cover stale temporaries, links, permissions, a full disk, and devices, which are
 * written directly.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/replacement_file.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::ScopedCwd;
using test::SmallDisk;
using test::TempDir;
using test::write_file;
using Temporary = ReplacementFile::Temporary;

// What each destination holds beforehand; a failed or dropped replacement must leave exactly this.
const std::string kOld = "old contents\r\n";

// Both kinds of temporary keep every promise; each test runs with both.
class Replacement : public ::testing::TestWithParam<Temporary> {
protected:
    // The temporary kind that this instance of the suite tests.
    Temporary kind() const { return GetParam(); }
    TempDir dir;
};

// Names the instances "Unnamed" and "Named", so a failure shows which kind it came from.
INSTANTIATE_TEST_SUITE_P(BothTemporaries, Replacement,
                         ::testing::Values(Temporary::Unnamed, Temporary::Named),
                         [](const auto& param_info) {
                             return std::string(param_info.param == Temporary::Unnamed ? "Unnamed"
                                                                                       : "Named");
                         });

// The temporaries beside the destination: hidden names other than those given.
std::vector<std::string> hidden_names(const TempDir& dir) {
    // Collects every name starting with '.'; before commit, a named temporary is the only such
    // entry.
    std::vector<std::string> hidden;
    for (const std::string& name : dir.names()) {
        if (name[0] == '.')
            hidden.push_back(name);
    }
    return hidden;
}

TEST_P(Replacement, CommitPutsTextAndBytesInPlaceOfTheDestination) {
    write_file(dir / "list.txt", kOld);
    ReplacementFile out;
    // The destination is written "list.txt" on disk but opened as "LIST.TXT".
    ASSERT_EQ(out.open(dir / "LIST.TXT", kind()), ReplaceError::None); // found whatever its case
    EXPECT_TRUE(out.write("one\ntwo\n"));
    EXPECT_TRUE(out.write_raw("raw\nlf\r\n"));
    // 9 MiB plus 5 bytes.
    const std::string big((9u << 20) + 5, 'b'); // past the step at which data goes to the disk
    EXPECT_TRUE(out.write_raw(big));
    EXPECT_EQ(read_file(dir / "list.txt"), kOld);
    // Before commit, a named temporary shows as one hidden entry and an unnamed one as none.
    EXPECT_EQ(hidden_names(dir).size(), kind() == Temporary::Named ? 1u : 0u);

    EXPECT_EQ(out.commit(), ReplaceError::None);
    EXPECT_FALSE(out.is_open());
    // LFs from write became CR LF; the bytes from write_raw, "raw\nlf\r\n", are kept as given.
    EXPECT_TRUE(read_file(dir / "list.txt") == "one\r\ntwo\r\nraw\nlf\r\n" + big);
    // After commit only the destination is left, under the case it had on disk.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"list.txt"});
}

// A name of the longest length a directory takes leaves no room for a temporary named after
// all of it: the replacement still succeeds, and leaves nothing behind.
TEST_P(Replacement, DestinationOfTheLongestNameIsReplaced) {
    // NAME_MAX is the longest name one directory entry can take on this system.
    const std::string name(NAME_MAX, 'n');
    write_file(dir / name, kOld);
    ReplacementFile out;
    ASSERT_EQ(out.open(dir / name, kind()), ReplaceError::None);
    EXPECT_TRUE(out.write_raw("new\r\n"));
    EXPECT_EQ(out.commit(), ReplaceError::None);
    EXPECT_EQ(read_file(dir / name), "new\r\n");
    EXPECT_EQ(dir.names(), std::vector<std::string>{name});
}

TEST_P(Replacement, WithoutCommitNothingChanges) {
    write_file(dir / "KEEP.TXT", kOld);
    {
        ReplacementFile out;
        ASSERT_EQ(out.open(dir / "KEEP.TXT", kind()), ReplaceError::None);
        // The second open drops the first unfinished replacement. out is then destroyed at the end
        // of the block without commit, so NEW.TXT is never created.
        ASSERT_EQ(out.open(dir / "NEW.TXT", kind()), ReplaceError::None); // drops the first
        out.write("never\n");
    }
    ReplacementFile out;
    ASSERT_EQ(out.open(dir / "KEEP.TXT", kind()), ReplaceError::None);
    out.write("dropped\n");
    // After discard nothing is open, so commit returns Create and the destination is untouched.
    out.discard();
    EXPECT_EQ(out.commit(), ReplaceError::Create);
    EXPECT_EQ(read_file(dir / "KEEP.TXT"), kOld);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"KEEP.TXT"});
}

TEST_P(Replacement, KeepsPermissionsAndFollowsASymbolicLink) {
    fs::create_directory(dir / "real");
    write_file(dir / "real/DATA.TXT", kOld);
    ::chmod((dir / "real/DATA.TXT").c_str(), 0640);
    fs::create_symlink("real/DATA.TXT", dir / "LINK.TXT");
    fs::create_symlink("real/MISSING.TXT", dir / "DANGLING.TXT");
    // For both the live link and the dangling one, commit writes to the link's target and the link
    // itself stays a link. The dangling target is created.
    for (const char* name : {"LINK.TXT", "DANGLING.TXT"}) {
        ReplacementFile out;
        ASSERT_EQ(out.open(dir / name, kind()), ReplaceError::None) << name;
        out.write("new\n");
        ASSERT_EQ(out.commit(), ReplaceError::None) << name;
        EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
    }
    EXPECT_EQ(read_file(dir / "real/DATA.TXT"), "new\r\n");
    EXPECT_EQ(read_file(dir / "real/MISSING.TXT"), "new\r\n");
    // The target's 0640 mode is carried over to the new contents.
    EXPECT_EQ(fs::status(dir / "real/DATA.TXT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the two targets remain in real, so no temporary is left in the target's directory.
    EXPECT_EQ(test::entry_names(dir / "real"),
              (std::vector<std::string>{"DATA.TXT", "MISSING.TXT"}));
}

TEST_P(Replacement, NewDestinationGetsTheUsualPermissions) {
    // With umask 027, a new file made with mode 0666 gets 0666 & ~027 = 0640. The mask is put back
    // before the asserts, so a failure cannot leave it changed for later tests.
    const mode_t old_mask = ::umask(027);
    ReplacementFile out;
    const ReplaceError opened = out.open(dir / "NEW.TXT", kind());
    out.write("new\n");
    const ReplaceError committed = out.commit();
    ::umask(old_mask);
    ASSERT_EQ(opened, ReplaceError::None);
    ASSERT_EQ(committed, ReplaceError::None);
    EXPECT_EQ(read_file(dir / "NEW.TXT"), "new\r\n");
    EXPECT_EQ(fs::status(dir / "NEW.TXT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_P(Replacement, FullDiskKeepsTheDestination) {
    // A disk of 16 blocks of 4096 bytes (64 KiB). The test is skipped where mounting is not
    // allowed.
    SmallDisk disk(16 * 4096);
    if (!disk.mounted())
        GTEST_SKIP() << "no right to mount a small disk here";
    write_file(disk / "LIST.TXT", kOld);
    ReplacementFile out;
    ASSERT_EQ(out.open(disk / "LIST.TXT", kind()), ReplaceError::None);
    const std::string line(999, 'x');
    bool refused = false;
    // Up to 200 lines of 1000 bytes (1001 once the CR is added) far exceed 64 KiB, so some write
    // must be refused.
    for (int i = 0; i < 200 && !refused; ++i)
        refused = !out.write(line + "\n");
    EXPECT_TRUE(refused);
    // After the first refusal, raw writes are refused as well.
    EXPECT_FALSE(out.write_raw("more")); // refused from then on
    EXPECT_EQ(out.error(), ReplaceError::Write);
    EXPECT_EQ(out.commit(), ReplaceError::Write);
    EXPECT_EQ(read_file(disk / "LIST.TXT"), kOld);
    EXPECT_EQ(disk.names(), std::vector<std::string>{"LIST.TXT"});
}

// A temporary that no run holds (its run was killed) is removed by the next replacement of the
// same destination; one a live run holds, and files that only look alike, stay.
TEST(ReplacementFile, StaleTemporariesOfDeadRunsAreRemoved) {
    TempDir dir;
    // The destination's temporaries differ only in suffix. dead01 has no holder and is removed.
    // live01 is locked and stays. toolong and a-b-c1 have suffixes unlike those of the
    // destination's temporaries, and dead02 belongs to OTHER.TXT, so those stay too.
    for (const char* name : {".LIST.TXT.dead01", ".LIST.TXT.live01", ".LIST.TXT.toolong",
                             ".LIST.TXT.a-b-c1", ".OTHER.TXT.dead02", "LIST.TXT"}) {
        write_file(dir / name, "x");
    }
    const int live = ::open((dir / ".LIST.TXT.live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    // An exclusive flock stands for a live run still holding its temporary.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ReplacementFile out;
    ASSERT_EQ(out.open(dir / "LIST.TXT", Temporary::Named), ReplaceError::None);
    ASSERT_EQ(out.commit(), ReplaceError::None);
    ::close(live);
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{".LIST.TXT.a-b-c1", ".LIST.TXT.live01", ".LIST.TXT.toolong",
                                        ".OTHER.TXT.dead02", "LIST.TXT"}));
}

TEST(ReplacementFile, DestinationsThatCannotBeReplaced) {
    TempDir dir;
    fs::create_directory(dir / "FOLDER");
    const ScopedCwd cwd(dir.path());
    ReplacementFile out;
    // A destination in a missing directory fails at open with Create. error() reports the same,
    // and nothing is open.
    EXPECT_EQ(out.open("NODIR/LIST.TXT"), ReplaceError::Create);
    EXPECT_EQ(out.error(), ReplaceError::Create);
    EXPECT_FALSE(out.is_open());
    // A directory cannot be replaced. commit then returns the error left by the failed open.
    EXPECT_EQ(out.open("FOLDER"), ReplaceError::Create);
    EXPECT_EQ(out.commit(), ReplaceError::Create);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"FOLDER"});
}

// A device is no file to replace: it is written straight, and its errors are the writes'.
TEST(ReplacementFile, DevicesAreWrittenDirectly) {
    TempDir dir;
    // A link to a character device is followed to the device rather than replaced.
    fs::create_symlink("/dev/full", dir / "FULL.DL");
    ReplacementFile null_device;
    ASSERT_EQ(null_device.open("/dev/null"), ReplaceError::None);
    EXPECT_TRUE(null_device.write("gone\n"));
    // /dev/null takes the text and commit reports success.
    EXPECT_EQ(null_device.commit(), ReplaceError::None);

    ReplacementFile full_device;
    ASSERT_EQ(full_device.open(dir / "FULL.DL"), ReplaceError::None);
    // destination() reports the link's target, not the link.
    EXPECT_EQ(full_device.destination(), "/dev/full");
    full_device.write("lost\n");
    // The text is still buffered at this point, so the device's failure shows only at commit, as
    // Write.
    EXPECT_EQ(full_device.commit(), ReplaceError::Write);
    // /dev/full is still a character device and the link still stands, so nothing was swapped in
    // for either.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_EQ(dir.names(), std::vector<std::string>{"FULL.DL"});
}

} // namespace
} // namespace tarv::platform
