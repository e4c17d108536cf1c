/*
 * Checks RetiredFile, which keeps a descriptor on a file that is about to be replaced. hold keeps
 * it only when the file is regular, has one link, and is worth holding by the given amount: a
 * one-byte file is held at worth 1 but not at 1000. let_go_in_background drops the descriptor from
 * this process without leaving a child process behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/retired_file.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::write_file;

// Whether this process has a descriptor open on a file by that name (removed or not).
bool holds_open(const std::string& path) {
    // Compares each descriptor's link target by prefix, because Linux adds " (deleted)" to the
    // target of a removed file.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (!error && target.rfind(path, 0) == 0)
            return true;
    }
    return false;
}

TEST(RetiredFile, HoldsOnlyAFileWhoseBlocksItsReplacementWouldFree) {
    struct Case {
        const char* what;
        std::uint64_t worth;
        bool held;
    };
    // The name under the scratch directory, the worth passed to hold, and whether the file is
    // expected to be held.
    const Case cases[] = {
        {"missing", 1, false},  {"directory", 1, false}, {"linked twice", 1, false},
        {"small", 1000, false}, {"lone", 1, true},
    };
    TempDir dir;
    fs::create_directory(dir / "directory");
    write_file(dir / "linked twice", "x");
    // The second name gives "linked twice" a link count of two, so replacing one name would free
    // none of its blocks.
    fs::create_hard_link(dir / "linked twice", dir / "other name");
    write_file(dir / "small", "x");
    write_file(dir / "lone", "x");
    for (const Case& c : cases) {
        RetiredFile file;
        file.hold(dir / c.what, c.worth);
        EXPECT_EQ(file.held(), c.held) << c.what;
    }
}

TEST(RetiredFile, LetGoLeavesNoDescriptorHereNorAChildToReap) {
    TempDir dir;
    write_file(dir / "out", "old contents");
    write_file(dir / "new", "new contents");
    RetiredFile old;
    old.hold(dir / "out", 1);
    ASSERT_TRUE(old.held());
    // The rename gives "out" the new contents. The old file now has no name and lives only through
    // the held descriptor.
    fs::rename(dir / "new", dir / "out");
    ASSERT_TRUE(holds_open(dir / "out"));
    old.let_go_in_background();
    EXPECT_FALSE(old.held());
    EXPECT_FALSE(holds_open(dir / "out"));
    EXPECT_EQ(test::read_file(dir / "out"), "new contents");
    // The process that held the file last is no child of ours.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
} // namespace tarv::platform
