/*
 * Tests how a data file is found by a name given without regard to case: first beside the program,
 * then in share/tarven/ reached through the program directory's parent. It also checks that
 * search_path puts the current directory and PATH ahead of those directories. The fixture builds a
 * tree whose file names differ in case from the names asked for, so each expected path shows which
 * place won and which spelling was returned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_files.hpp"
#include "platform/path_search.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

using test::ScopedCwd;
using test::ScopedEnv;
using test::TempDir;
using test::write_file;

// A program directory bin/ and the data directory of an installed tree, share/tarven/.
class DataFiles : public testing::Test {
protected:
    // Both.Dat sits in bin/, share/tarven/ and path/ alike, so each lookup of BOTH.DAT shows which
    // place is searched first.
    void SetUp() override {
        write_file(root / "bin/Beside.Dat", "bin");
        write_file(root / "bin/BOTH.DAT", "bin");
        write_file(root / "share/tarven/Both.Dat", "share");
        write_file(root / "share/tarven/Shared.Dat", "share");
        write_file(root / "share/tarven/Dir.Dat", "share");
        // Because bin/DIR.DAT is a directory, the lookup must pass over it and take
        // share/tarven/Dir.Dat.
        std::filesystem::create_directories(root / "bin/DIR.DAT"); // a directory is no match
        std::filesystem::create_directories(root / "work");
        write_file(root / "path/Both.Dat", "path");
    }
    std::string bin() const { return root / "bin/"; }
    // The expected data directory keeps the "bin/.." spelling, which shows it is built from the
    // program directory rather than resolved.
    std::string share() const { return root / "bin/../share/tarven/"; }

    TempDir root;
};

TEST_F(DataFiles, BesideTheProgramThenTheInstalledDataDirectory) {
    struct Case {
        const char* name;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"BESIDE.DAT", bin() + "Beside.Dat"},   {"BOTH.DAT", bin() + "BOTH.DAT"},
        {"SHARED.DAT", share() + "Shared.Dat"}, {"shared.dat", share() + "Shared.Dat"},
        {"DIR.DAT", share() + "Dir.Dat"},       {"NOSUCH.DAT", std::nullopt},
    };
    // The program directory is given with and without a trailing slash, and both forms must give
    // the same paths.
    for (const std::string& program_dir : {bin(), root / "bin"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(program_dir + " " + c.name);
            EXPECT_EQ(find_data_file(program_dir, c.name), c.found);
            // When nothing is found, data_file_path falls back to the program directory and the
            // name as asked; for example, NOSUCH.DAT gives bin() + "NOSUCH.DAT".
            EXPECT_EQ(data_file_path(program_dir, c.name), c.found.value_or(bin() + c.name));
        }
    }
}

TEST_F(DataFiles, CurrentDirectoryAndPathComeBeforeTheProgramsDataDirectories) {
    const ScopedCwd cwd(root / "work");
    const std::vector<std::string> last = data_directories(bin());
    {
        const ScopedEnv path("PATH", root / "path");
        EXPECT_EQ(search_path("BOTH.DAT", last), root / "path/Both.Dat");
        EXPECT_EQ(search_path("SHARED.DAT", last), share() + "Shared.Dat");
        write_file(root / "work/Shared.Dat", "cwd");
        // A copy in the current directory now beats share/tarven/, and it comes back as an
        // absolute path built from current_path.
        EXPECT_EQ(search_path("SHARED.DAT", last),
                  std::filesystem::current_path().string() + "/Shared.Dat");
    }
    // With PATH unset, BOTH.DAT falls through to the first of the program's data directories.
    const ScopedEnv path("PATH", std::nullopt);
    EXPECT_EQ(search_path("BOTH.DAT", last), bin() + "BOTH.DAT");
    EXPECT_EQ(search_path("NOSUCH.DAT", last), std::nullopt);
}

TEST_F(DataFiles, TheRunningProgramsOwnDirectoryIsSearchedLast) {
    const ScopedCwd cwd(root / "work");
    const ScopedEnv path("PATH", root / "path");
    // Without explicit directories, search_data_file still reaches the running test binary's own
    // directory, found by an uppercase name, while a PATH copy of BOTH.DAT is still found ahead of
    // it.
    EXPECT_EQ(search_data_file("PLATFORM_TESTS"), program_directory() + "platform_tests");
    EXPECT_EQ(search_data_file("BOTH.DAT"), root / "path/Both.Dat");
}

} // namespace
} // namespace tarv::platform
