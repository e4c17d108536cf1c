/*
 * Tests FileSpec, which splits a DOS or host file name into drive, directory, name and extension,
 * and joins the parts back. from_full_name fills every part, plus file_name (name and extension),
 * path (drive and directory) and a cleaned full_name. merge() rebuilds only full_name from the
 * four parts, while build() joins path and file_name and then splits the result. In every case
 * shown, parts come out upper-cased and trimmed of outer blanks.
 */
#include "common/file_spec.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarv {
namespace {

struct SplitCase {
    std::string full;
    std::string drive, directory, name, extension, file_name, path, cleaned_full;
};

TEST(FileSpecSplit, PartsOfDosAndHostNames) {
    // A name with no extension gets '.' as its extension, so file_name ends in a dot but full_name
    // does not. Backslash and slash both end a directory, a colon after a digit is no drive ('1:x'
    // stays a name), and long names and extensions are not cut.
    const std::vector<SplitCase> cases = {
        {"c:\\cat\\lib5", "C:", "\\CAT\\", "LIB5", ".", "LIB5.", "C:\\CAT\\", "C:\\CAT\\LIB5"},
        {"  lib5.cat  ", "", "", "LIB5", ".CAT", "LIB5.CAT", "", "LIB5.CAT"},
        {"C:X.CAT", "C:", "", "X", ".CAT", "X.CAT", "C:", "C:X.CAT"},
        {"/home/ann/cis.lib5.capture", "", "/HOME/ANN/", "CIS.LIB5", ".CAPTURE", "CIS.LIB5.CAPTURE",
         "/HOME/ANN/", "/HOME/ANN/CIS.LIB5.CAPTURE"},
        {"a\\b.d/c", "", "A\\B.D/", "C", ".", "C.", "A\\B.D/", "A\\B.D/C"},
        {"C:\\CAT\\", "C:", "\\CAT\\", "", ".", ".", "C:\\CAT\\", "C:\\CAT\\"},
        {"LONGFILENAME.TEXT", "", "", "LONGFILENAME", ".TEXT", "LONGFILENAME.TEXT", "",
         "LONGFILENAME.TEXT"},
        {"1:x", "", "", "1:X", ".", "1:X.", "", "1:X"},
    };
    for (const SplitCase& c : cases) {
        const FileSpec spec = FileSpec::from_full_name(c.full);
        SCOPED_TRACE(c.full);
        EXPECT_EQ(spec.drive, c.drive);
        EXPECT_EQ(spec.directory, c.directory);
        EXPECT_EQ(spec.name, c.name);
        EXPECT_EQ(spec.extension, c.extension);
        EXPECT_EQ(spec.file_name, c.file_name);
        EXPECT_EQ(spec.path, c.path);
        EXPECT_EQ(spec.full_name, c.cleaned_full);
    }
}

struct MergeCase {
    std::string drive, directory, name, extension;
    std::string full;
};

TEST(FileSpecMerge, JoinsCleanedPartsWithOneSeparator) {
    // merge adds a missing separator after the directory (a backslash after '\cat', a slash after
    // 'cats') and collapses a run at its end to the last one ('\out\/' gives '\OUT/'). It also
    // adds the dot to a bare extension, drops a blank directory and writes no dot for an empty
    // extension.
    const std::vector<MergeCase> cases = {
        {"C:", "\\cat", "lib7", ".dl", "C:\\CAT\\LIB7.DL"},
        {"", "/out//", "list ", "DL", "/OUT/LIST.DL"},
        {"", "cats", "x", ".CAT", "CATS/X.CAT"},
        {"", "\\out\\/", "x", ".A", "\\OUT/X.A"},
        {"", "  ", "lib7", ".DL", "LIB7.DL"},
        {"d:", "", "a", "", "D:A"},
    };
    for (const MergeCase& c : cases) {
        FileSpec spec;
        spec.drive = c.drive;
        spec.directory = c.directory;
        spec.name = c.name;
        spec.extension = c.extension;
        // Set to KEPT to show that merge leaves file_name and path as they were.
        spec.file_name = "KEPT";
        spec.path = "KEPT";
        spec.merge();
        EXPECT_EQ(spec.full_name, c.full) << c.directory << '|' << c.name;
        EXPECT_EQ(spec.file_name, "KEPT");
        EXPECT_EQ(spec.path, "KEPT");
    }
}

// The download-list names: the destination (or the source) with its extension replaced.
TEST(FileSpecMerge, ReplacesExtensionOfASplitName) {
    // Replacing the extension and merging keeps drive and directory, and a name that had no
    // extension gains one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"D:\\OUT\\LIST.TXT", "D:\\OUT\\LIST.DL"},
        {"catalog.txt", "CATALOG.DL"},
        {"LIB7", "LIB7.DL"},
        {"/srv/cis/lib7.cap", "/SRV/CIS/LIB7.DL"},
    };
    for (const auto& [given, expected] : cases) {
        FileSpec spec = FileSpec::from_full_name(given);
        spec.extension = ".DL";
        spec.merge();
        EXPECT_EQ(spec.full_name, expected);
    }
}

struct BuildCase {
    std::string path, file_name;
    std::string full, directory;
};

TEST(FileSpecBuild, JoinsPathAndFileNameThenSplits) {
    // build adds no separator after a bare drive ('C:' with X.CAT gives 'C:X.CAT') and cuts a
    // doubled one. It adds one after a directory that lacks it and trims blanks from path and file
    // name, and directory is then taken from the joined name.
    const std::vector<BuildCase> cases = {
        {"C:", "X.CAT", "C:X.CAT", ""},
        {"C:\\CAT\\\\", "X.CAT", "C:\\CAT\\X.CAT", "\\CAT\\"},
        {"C:\\CAT", "x.cat  ", "C:\\CAT\\X.CAT", "\\CAT\\"},
        {"", "X.CAT", "X.CAT", ""},
        {"/tmp/cats", "x.cat", "/TMP/CATS/X.CAT", "/TMP/CATS/"},
        {"/", "X.CAT", "/X.CAT", "/"},
        {"cats  ", "X.CAT", "CATS/X.CAT", "CATS/"},
        {":", "X.CAT", ":/X.CAT", ":/"}, // a colon that is no drive is a directory's name
    };
    for (const BuildCase& c : cases) {
        FileSpec spec(c.file_name);
        spec.path = c.path;
        spec.build();
        EXPECT_EQ(spec.full_name, c.full) << c.path;
        EXPECT_EQ(spec.directory, c.directory) << c.path;
        EXPECT_EQ(spec.file_name, "X.CAT") << c.path;
    }
}

} // namespace
} // namespace tarv
