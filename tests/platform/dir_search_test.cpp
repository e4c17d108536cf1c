/*
 * Tests DOS wildcard matching, FileFinder, list_directory and directory_prefix. match_dos_pattern
 * ignores case, and its cases pin how '*' and '?' behave around the dot between name and
 * extension. FileFinder::first takes a directory plus a pattern and returns false when nothing
 * matches or the directory is missing. next then walks the remaining regular, non-hidden files in
 * case-insensitive name order until it returns false. list_directory puts directories before files
 * and returns no value for a missing directory.
 */
#include "platform/dir_search.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace tarv::platform {
namespace {

TEST(DirSearch, DosPatterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "A.TXT", true},
        {"*.*", "README", true},
        {"*.TXT", "a.txt", true},
        {"*.TXT", "a.txt.bak", false},
        {"?.TXT", "AB.TXT", false},
        {"?.TXT", "b.txt", true},
        {"LIB*.CAT", "lib5.cat", true},
        {"LIB*.CAT", "LIB.CAT", true},
        {"LIB?.CAT", "LIB.CAT", true},
        {"A*", "ABC.DEF", true},
        {"*.", "README", true},
        {"*.", "A.TXT", false},
        {"*", "x.y", true},
        {"*T", "A.TXT", true},
        {"*.C*", "X.CAT", true},
        {"*.C*", "X.DAT", false},
        // A '?' ending the name or the extension may match nothing; elsewhere it needs one.
        {"??.TXT", "A.TXT", true},
        {"??.TXT", "AB.TXT", true},
        {"??.TXT", "ABC.TXT", false},
        {"??.TXT", ".TXT", true},
        {"A.T??", "A.T", true},
        {"A.T??", "a.txt", true},
        {"A.T??", "A.TXTX", false},
        {"A?C", "AC", false},
        {"A?C", "ABC", true},
        {"A??", "A", true},
        {"LIB?.CAT", "LIB12.CAT", false},
        {"A?*.TXT", "A.TXT", true},
        {"?A.TXT", "A.TXT", false},
        {"A.???", "A", true},
        {"A.??X", "A", false},
        {"A.", "A", true},
        {"A?.", "A", true},
        {"A..", "A", false},
    };
    // The pattern and name are streamed so that a failing row can be told apart from the others.
    for (const auto& c : cases)
        EXPECT_EQ(match_dos_pattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(DirSearch, FindFirstNextGivesRegularVisibleFilesInNameOrder) {
    test::TempDir dir;
    const std::string root = std::filesystem::path(dir.path()).string();
    test::write_file(dir / "b.txt", "x");
    test::write_file(dir / "A.TXT", "x");
    test::write_file(dir / "c.dat", "x");
    // The hidden file, the directory named dir.txt and Sub/in.txt all fit "*.TXT" by name alone,
    // so leaving them out shows what the finder skips.
    test::write_file(dir / ".hidden.txt", "x");
    ::mkdir((root + "/dir.txt").c_str(), 0755);
    ::mkdir((root + "/Sub").c_str(), 0755);
    test::write_file(dir / "Sub/in.txt", "x");
    FileFinder f;
    ASSERT_TRUE(f.first(root + "/*.TXT"));
    std::vector<std::string> names{f.name()};
    while (f.next())
        names.push_back(f.name());
    // A.TXT comes before b.txt although 'b' < 'A' is false only by ignoring case; the files were
    // written in the opposite order.
    EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "b.txt"}));
    // The directory part is a DOS-style name, resolved without regard to case.
    ASSERT_TRUE(f.first(root + "/SUB/*.*"));
    EXPECT_EQ(f.name(), "in.txt");
    EXPECT_FALSE(f.next());
    // False comes back both when no name matches and when the directory itself does not exist.
    EXPECT_FALSE(f.first(root + "/*.CAT"));
    EXPECT_FALSE(f.first(root + "/NOWHERE/*.*"));
}

TEST(DirSearch, ListsDirectoriesFirst) {
    test::TempDir dir;
    const std::string root = std::filesystem::path(dir.path()).string();
    test::write_file(dir / "z.cat", "x");
    test::write_file(dir / "a.cat", "x");
    ::mkdir((root + "/m").c_str(), 0755);
    const auto list = list_directory(root + "/");
    ASSERT_TRUE(list.has_value());
    // Directory m is listed ahead of a.cat even though it sorts later; the bool in DirEntry marks
    // a directory.
    EXPECT_EQ(*list, (std::vector<DirEntry>{{"m", true}, {"a.cat", false}, {"z.cat", false}}));
    EXPECT_FALSE(list_directory(root + "/none/").has_value());
}

TEST(DirSearch, NamesAreOrderedWithoutRegardToCase) {
    test::TempDir dir;
    const std::string root = std::filesystem::path(dir.path()).string();
    for (const char* name : {"c.txt", "B.TXT", "a.txt", "b.txt", "D.dat"})
        test::write_file(dir / name, "x");
    ::mkdir((root + "/z").c_str(), 0755);
    ::mkdir((root + "/Y").c_str(), 0755);
    const auto list = list_directory(root + "/");
    ASSERT_TRUE(list.has_value());
    // Names that differ only in case keep their byte order.
    EXPECT_EQ(*list, (std::vector<DirEntry>{{"Y", true},
                                            {"z", true},
                                            {"a.txt", false},
                                            {"B.TXT", false},
                                            {"b.txt", false},
                                            {"c.txt", false},
                                            {"D.dat", false}}));
    FileFinder f;
    ASSERT_TRUE(f.first(root + "/*.TXT"));
    std::vector<std::string> names{f.name()};
    while (f.next())
        names.push_back(f.name());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "B.TXT", "b.txt", "c.txt"}));
}

// The prefix runs through the last backslash, slash or drive colon, and it is empty when there is
// none.
TEST(DirSearch, DirectoryPrefix) {
    EXPECT_EQ(directory_prefix("C:\\CAT\\*.TXT"), "C:\\CAT\\");
    EXPECT_EQ(directory_prefix("C:*.TXT"), "C:");
    EXPECT_EQ(directory_prefix("sub/a*.txt"), "sub/");
    EXPECT_EQ(directory_prefix("*.TXT"), "");
}

} // namespace
} // namespace tarv::platform
