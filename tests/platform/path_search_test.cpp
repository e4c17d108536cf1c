/*
 * Checks search_path, which looks a name up in the current directory, then in each PATH directory
 * in order, then in the directory of the running executable. Matching ignores case and skips
 * directories, and the path comes back with the disk's spelling. program_directory gives that
 * executable's directory as an absolute path ending in '/'. The fixture makes a current directory
 * and two PATH directories whose names overlap, so each case shows which place was searched first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/path_search.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

using test::ScopedCwd;
using test::ScopedEnv;
using test::TempDir;
using test::write_file;

// Takes the test executable to be named platform_tests.
TEST(ProgramDirectory, IsTheDirectoryOfTheRunningExecutable) {
    const std::string dir = program_directory();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.front(), '/');
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(dir + "platform_tests"));
}

// A current directory and two PATH directories with a few files in them.
class PathSearch : public testing::Test {
protected:
    void SetUp() override {
        write_file(root / "work/Here.Txt", "cwd");
        write_file(root / "work/Both.Txt", "cwd");
        write_file(root / "bin1/Tool.Exe", "bin1");
        write_file(root / "bin2/Tool.Exe", "bin2");
        write_file(root / "bin2/Both.Txt", "bin2");
        write_file(root / "bin2/Only2.Dat", "bin2");
        // This entry in the current directory matches ONLY2.DAT by name, so the search must pass
        // over it to find bin2's file.
        std::filesystem::create_directories(root / "work/ONLY2.DAT"); // a directory is no match
    }
    TempDir root;
};

TEST_F(PathSearch, CurrentDirectoryThenPathInOrder) {
    const ScopedCwd cwd(root / "work");
    // Read after the change of directory, since hits in the current directory come back under its
    // absolute path.
    const std::string cwd_path = std::filesystem::current_path().string();
    // The two directories are joined with ':'. bin2 carries a trailing '/', yet the result has a
    // single slash before the name.
    const ScopedEnv path("PATH", root / "bin1" + ":" + root / "bin2/");
    struct Case {
        const char* name;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"HERE.TXT", cwd_path + "/Here.Txt"},   {"BOTH.TXT", cwd_path + "/Both.Txt"},
        {"TOOL.EXE", root / "bin1/Tool.Exe"},   {"tool.exe", root / "bin1/Tool.Exe"},
        {"ONLY2.DAT", root / "bin2/Only2.Dat"}, // written with its trailing '/' in PATH
        {"NOSUCH.XYZ", std::nullopt},           {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(search_path(c.name), c.found);
    }
}

TEST_F(PathSearch, EmptyPathElementsAndNoPath) {
    const ScopedCwd cwd(root / "work");
    {
        // Empty elements at the start and end of PATH do not keep the search from reaching bin2.
        const ScopedEnv path("PATH", "::" + root / "bin2" + ":");
        EXPECT_EQ(search_path("TOOL.EXE"), root / "bin2/Tool.Exe");
    }
    {
        // With PATH unset, nothing is found in bin1 or bin2, but the current directory is still
        // searched.
        const ScopedEnv path("PATH", std::nullopt);
        EXPECT_EQ(search_path("TOOL.EXE"), std::nullopt);
        EXPECT_TRUE(search_path("HERE.TXT").has_value());
    }
}

// A directory that PATH names twice, or by a link, is looked in once: the first time counts.
TEST_F(PathSearch, DirectoriesNamedTwice) {
    const ScopedCwd cwd(root / "work");
    std::filesystem::create_directory_symlink(root / "bin2", root / "link2");
    // work appears in PATH and is also the current directory. link2 and bin2 are one directory, so
    // it is searched at link2's position, before bin1, and results come back under the link's
    // name.
    const ScopedEnv path("PATH", root / "work" + ":" + root / "link2" + ":" + root / "bin1" + ":" +
                                     root / "bin2");
    const std::string cwd_path = std::filesystem::current_path().string();
    EXPECT_EQ(search_path("BOTH.TXT"), cwd_path + "/Both.Txt");
    EXPECT_EQ(search_path("TOOL.EXE"), root / "link2/Tool.Exe");
    EXPECT_EQ(search_path("ONLY2.DAT"), root / "link2/Only2.Dat");
    EXPECT_EQ(search_path("TOOL.EXE", {root / "bin1"}), root / "link2/Tool.Exe");
    EXPECT_EQ(search_path("NOSUCH.XYZ", {root / "bin1"}), std::nullopt);
}

TEST_F(PathSearch, ProgramDirectoryComesLast) {
    const ScopedCwd cwd(root / "work");
    const ScopedEnv path("PATH", root / "bin1");
    // Found in neither the current directory nor bin1, so the hit comes from the executable's own
    // directory, which is searched last.
    EXPECT_EQ(search_path("PLATFORM_TESTS"), program_directory() + "platform_tests");
}

TEST_F(PathSearch, NameWithADirectoryIsNotSearched) {
    const ScopedCwd cwd(root.path());
    const ScopedEnv path("PATH", root / "bin1");
    // A name with a directory part is resolved from the current directory only, and the result
    // stays relative. A missing file there gives nullopt even though PATH is set.
    EXPECT_EQ(search_path("WORK\\HERE.TXT"), "work/Here.Txt");
    EXPECT_EQ(search_path("BIN2\\NOSUCH.EXE"), std::nullopt);
}

} // namespace
} // namespace tarv::platform
