/*
 * Checks how DOS-style names become host paths. map_dos_path turns backslashes into slashes and
 * maps a C: drive to the directory in DOSDRIVE_C. resolve_name then matches each component,
 * ignoring case, against what is on disk. same_file and find_in_directory build on that matching.
 * The fixture lays out a mixed-case tree in a scratch directory. ScopedEnv and ScopedCwd set a
 * variable or the current directory for as long as they live, so each case's setting ends with its
 * loop pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/name_resolver.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

using test::ScopedCwd;
using test::ScopedEnv;
using test::TempDir;
using test::write_file;

// One mapping case: the DOS name, the value DOSDRIVE_C holds while it is mapped (nullopt to unset
// it), and the path expected back.
struct MapCase {
    const char* name;
    std::optional<std::string> dosdrive_c; // DOSDRIVE_C, or unset
    const char* expected;
};

TEST(MapDosPath, DrivesAndSeparators) {
    // With DOSDRIVE_C unset or empty, "C:\" maps to "/" and "C:" alone to ".". With "/srv/dos-c/"
    // the trailing slash is not doubled, so "C:\CAT\A.CAT" gives "/srv/dos-c/CAT/A.CAT".
    // "D:\A.CAT" gives "/A.CAT" even though DOSDRIVE_C is set, so a drive reads only its own
    // variable.
    const MapCase cases[] = {
        {"C:\\CAT\\A.CAT", std::nullopt, "/CAT/A.CAT"},
        {"C:A.CAT", std::nullopt, "A.CAT"},
        {"C:", std::nullopt, "."},
        {"CAT\\SUB/A.CAT", std::nullopt, "CAT/SUB/A.CAT"},
        {"A.CAT", std::nullopt, "A.CAT"},
        {"", std::nullopt, ""},
        {"C:\\CAT\\A.CAT", "/srv/dos-c", "/srv/dos-c/CAT/A.CAT"},
        {"C:\\CAT\\A.CAT", "/srv/dos-c/", "/srv/dos-c/CAT/A.CAT"},
        {"C:A.CAT", "/srv/dos-c", "/srv/dos-c/A.CAT"},
        {"c:\\A.CAT", "/srv/dos-c", "/srv/dos-c/A.CAT"},
        {"C:", "/srv/dos-c", "/srv/dos-c"},
        {"C:\\", "/srv/dos-c", "/srv/dos-c/"},
        {"C:\\A.CAT", "", "/A.CAT"},
        {"D:\\A.CAT", "/srv/dos-c", "/A.CAT"},
    };
    // DOSDRIVE_D is unset for the whole loop, so the D: case does not depend on the environment
    // the tests run in.
    const ScopedEnv no_d("DOSDRIVE_D", std::nullopt);
    for (const MapCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with DOSDRIVE_C=" + c.dosdrive_c.value_or("(unset)"));
        // Declared inside the loop so that each case's value is put back before the next case sets
        // its own.
        const ScopedEnv drive("DOSDRIVE_C", c.dosdrive_c);
        EXPECT_EQ(map_dos_path(c.name), c.expected);
    }
}

// A tree with names in mixed case, for resolving upper-cased names against it.
class NameResolution : public testing::Test {
protected:
    // Three names differ only in case, to test which one wins. "Dots." keeps a trailing dot on
    // disk, and LIB7 has no extension, so trailing-dot names can be told apart.
    void SetUp() override {
        write_file(root / "Catalogs/Lib5.Cat", "5");
        write_file(root / "Catalogs/lib6.cat", "6");
        write_file(root / "Catalogs/LIB7", "7");
        write_file(root / "Catalogs/Dots.", "dotted only");
        write_file(root / "Catalogs/DUP.TXT", "upper");
        write_file(root / "Catalogs/Dup.txt", "mixed");
        write_file(root / "Catalogs/dup.txt", "lower");
        write_file(root / "Catalogs/Deep/Inner.Txt", "inner");
    }
    // Scratch directory holding the tree; "root / name" builds paths below it.
    TempDir root;
};

struct ResolveCase {
    const char* name;
    const char* expected; // relative to the scratch directory, which is the current directory
};

TEST_F(NameResolution, ResolvesEachComponentAgainstTheDisk) {
    // Example: "dUP.TXT" matches no entry exactly, so the first match in byte order wins.
    // Upper-case letters sort before lower-case, so the order is DUP.TXT, Dup.txt, dup.txt, and
    // DUP.TXT is chosen. "CATALOGS.." has two trailing dots, so it is not taken as Catalogs and
    // stays as written.
    const ResolveCase cases[] = {
        {"CATALOGS\\LIB5.CAT", "Catalogs/Lib5.Cat"},
        {"catalogs/lib5.cat", "Catalogs/Lib5.Cat"},
        {"CATALOGS\\LIB6.CAT", "Catalogs/lib6.cat"},
        {"CATALOGS\\DEEP\\INNER.TXT", "Catalogs/Deep/Inner.Txt"},
        // An exact match wins; otherwise the first match in name order.
        {"CATALOGS\\dup.txt", "Catalogs/dup.txt"},
        {"CATALOGS\\Dup.txt", "Catalogs/Dup.txt"},
        {"CATALOGS\\dUP.TXT", "Catalogs/DUP.TXT"},
        // Missing components are kept as written; nothing below them is looked up.
        {"CATALOGS\\NEW.CAT", "Catalogs/NEW.CAT"},
        {"CATALOGS\\NEW\\LIB5.CAT", "Catalogs/NEW/LIB5.CAT"},
        {"NOWHERE\\CATALOGS", "NOWHERE/CATALOGS"},
        // A trailing dot names the file without it; a new file is named without it.
        {"CATALOGS\\LIB7.", "Catalogs/LIB7"},
        {"CATALOGS\\LIB8.", "Catalogs/LIB8"},
        {"CATALOGS\\DOTS.", "Catalogs/Dots."},
        {"CATALOGS..", "CATALOGS.."},
        // "." and ".." stay; the components after them are still looked up.
        {".\\CATALOGS\\LIB5.CAT", "./Catalogs/Lib5.Cat"},
        {"CATALOGS\\DEEP\\..\\LIB6.CAT", "Catalogs/Deep/../lib6.cat"},
        {"CATALOGS\\", "Catalogs/"},
        {"C:CATALOGS\\LIB5.CAT", "Catalogs/Lib5.Cat"},
    };
    // Relative names resolve under the tree. With DOSDRIVE_C unset, "C:CATALOGS\LIB5.CAT" resolves
    // like the same name without a drive.
    const ScopedCwd cwd(root.path());
    const ScopedEnv no_drive("DOSDRIVE_C", std::nullopt);
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolve_name(c.name), c.expected);
    }
}

TEST_F(NameResolution, AbsoluteNamesAndMappedDrives) {
    // An absolute host path is resolved too: its existing components keep their case and the
    // upper-cased ones below them are matched to the disk.
    EXPECT_EQ(resolve_name(root.path() + "/CATALOGS/LIB5.CAT"), root / "Catalogs/Lib5.Cat");

    // Once DOSDRIVE_C names the scratch directory, "C:\" and "C:" names both land in the tree, and
    // a missing last component keeps the case it was written in.
    const ScopedEnv drive("DOSDRIVE_C", root.path());
    EXPECT_EQ(resolve_name("C:\\CATALOGS\\LIB6.CAT"), root / "Catalogs/lib6.cat");
    EXPECT_EQ(resolve_name("C:CATALOGS\\DEEP\\INNER.TXT"), root / "Catalogs/Deep/Inner.Txt");
    EXPECT_EQ(resolve_name("C:\\CATALOGS\\NEW.CAT"), root / "Catalogs/NEW.CAT");
}

TEST_F(NameResolution, SameFile) {
    // One link of each kind: a symbolic link, a hard link, a symbolic link to a file not created
    // yet, and a link to that link.
    std::filesystem::create_symlink(root / "Catalogs/Lib5.Cat", root / "link.cat");
    std::filesystem::create_hard_link(root / "Catalogs/lib6.cat", root / "hard.cat");
    std::filesystem::create_symlink("Catalogs/NEW.CAT", root / "ahead.cat"); // no file there yet
    std::filesystem::create_symlink("ahead.cat", root / "chain.cat");
    const ScopedCwd cwd(root.path());
    struct Case {
        const char* a;
        std::string b;
        bool same;
    };
    // Names of files that do not exist count as the same when they resolve to the same path,
    // including through ".." and through dangling or chained links. Two empty names are not the
    // same file.
    const Case cases[] = {
        {"CATALOGS\\LIB5.CAT", "catalogs/Lib5.Cat", true},
        {"CATALOGS\\LIB5.CAT", root / "CATALOGS/LIB5.CAT", true},
        {"CATALOGS\\LIB5.CAT", "LINK.CAT", true},
        {"CATALOGS\\LIB6.CAT", "HARD.CAT", true},
        {"CATALOGS\\LIB5.CAT", "CATALOGS\\LIB6.CAT", false},
        {"CATALOGS\\LIB5.CAT", "CATALOGS\\NEW.CAT", false},
        {"CATALOGS\\NEW.CAT", "CATALOGS\\DEEP\\..\\NEW.CAT", true},
        {"CATALOGS\\NEW.CAT", root / "Catalogs/NEW.CAT", true},
        {"CATALOGS\\NEW.CAT", "CATALOGS\\OTHER.CAT", false},
        {"CATALOGS\\NEW.CAT", "AHEAD.CAT", true},
        {"CATALOGS\\NEW.CAT", "CHAIN.CAT", true},
        {"CATALOGS\\OTHER.CAT", "AHEAD.CAT", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(same_file(c.a, c.b), c.same);
    }
}

TEST_F(NameResolution, FindInDirectory) {
    // find_in_directory returns the entry's name as written on disk. It returns nullopt when
    // nothing matches or the directory is missing, accepts a trailing slash, and treats an empty
    // directory as the current one.
    const std::string dir = root / "Catalogs";
    EXPECT_EQ(find_in_directory(dir, "LIB5.CAT"), "Lib5.Cat");
    EXPECT_EQ(find_in_directory(dir + "/", "DUP.TXT"), "DUP.TXT");
    EXPECT_EQ(find_in_directory(dir, "NONE"), std::nullopt);
    EXPECT_EQ(find_in_directory(root / "Missing", "LIB5.CAT"), std::nullopt);
    const ScopedCwd cwd(dir);
    EXPECT_EQ(find_in_directory("", "LIB7"), "LIB7");
    EXPECT_EQ(find_in_directory("", "deep"), "Deep");
}

} // namespace
} // namespace tarv::platform
