// File/Open, Browse, Search and Save on catalogs as captures leave them: CR CR LF line ends,
// lines longer than a piece with an entry's first line inside, text behind a Ctrl-Z, and names
// that are no regular files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/screen_checks.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

using ::testing::HasSubstr;

const std::string kFirstLine = "[71234,567]    Lib: 7";

std::string entry(const std::string& id, const std::string& name_cell,
                  const std::vector<std::string>& body, const std::string& eol) {
    std::string text = "[" + id + "]    Lib: 7" + eol + name_cell +
                       "  Bytes:    100, Count:    1, 07-Feb-93" + eol + eol;
    for (const std::string& line : body)
        text += line + eol;
    return text;
}

// Two entries whose descriptions hold lines longer than a piece of 99 characters: an entry's
// first line from the 100th character on, and "modem" cut between its "mo" and "dem".
std::string long_line_catalog(const std::string& eol) {
    const std::string quoted = "   quoted:" + std::string(89, '.') + kFirstLine + " here";
    const std::string split = "   about a " + std::string(86, 'x') + "modem for the library";
    return entry("71234,567", "ONE.ZIP/Bin   ", {"   Title: first", quoted, "   after it"}, eol) +
           entry("71234,567", "TWO.ZIP/Bin   ", {"   Title: second", split}, eol);
}

std::string with_line_ends(std::string text, const std::string& eol) {
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            return out + text.substr(at);
        out += text.substr(at, end - at) + eol;
        at = end + 2;
    }
}

class CatalogText : public ::testing::Test {
protected:
    CatalogText() { wb.configure_catalog("LIB.CAT"); }
    WorkbenchRun wb;
};

// The sample catalog with its lines ended CR CR LF opens with every entry of its CR LF form, and
// its pages show no empty line between the catalog's lines.
TEST_F(CatalogText, CrCrLfLineEndsIndexAsCrLfOnes) {
    const std::string sample = read_file(std::string(TARV_SOURCE_DIR) + "/data/SAMPLE.CAT");
    std::string shown[2];
    for (const int doubled : {0, 1}) {
        write_file(wb.dir / "LIB.CAT", doubled ? with_line_ends(sample, "\r\r\n") : sample);
        EXPECT_EQ(wb.run("Alt-O Enter Enter #opened V B #browse Esc Alt-X"), 0);
        EXPECT_TRUE(wb.ever_showed("WARNING 5 entries rejected."));
        shown[doubled] = wb.row("opened", 24).text.value_or("");
        EXPECT_THAT(wb.row("browse", 1), Shows(HasSubstr("Lib:")));
        EXPECT_THAT(wb.row("browse", 2), Shows(HasSubstr("Bytes:")));
    }
    EXPECT_THAT(shown[0], HasSubstr("    36 Entries"));
    EXPECT_EQ(shown[1], shown[0]);
}

// An entry's first line inside a long description line starts no entry: nothing is rejected,
// Browse shows the two entries, Search finds a word the 99-character cut splits, and Save keeps
// every byte.
TEST_F(CatalogText, LongLinesStayInTheirEntriesThroughSave) {
    for (const std::string eol : {"\r\n", "\r\r\n", "\n"}) {
        SCOPED_TRACE(::testing::PrintToString(eol));
        const std::string catalog = long_line_catalog(eol);
        write_file(wb.dir / "LIB.CAT", catalog);
        EXPECT_EQ(wb.run("Alt-O Enter #opened V B End #last Esc V S 'modem' Enter Wait #found Esc "
                         "Alt-S Enter Alt-X"),
                  0);
        EXPECT_THAT(wb.row("opened", 24), Shows(HasSubstr("     2 Entries")));
        EXPECT_FALSE(std::filesystem::exists(wb.dir / "TARVEN.REJ"));
        EXPECT_THAT(wb.row("last", 0), Shows(HasSubstr("Entry      2")));
        EXPECT_THAT(wb.row("last", 2), Shows(HasSubstr("TWO.ZIP")));
        EXPECT_THAT(wb.row("found", 0), Shows(HasSubstr("Entry      2")));
        EXPECT_EQ(read_file(wb.dir / "LIB.CAT"), catalog);
    }
}

// A Ctrl-Z with more than blank lines behind it: File/Open names it after the index is built
// (after the warning about rejected entries), and loads what stands before it.
TEST_F(CatalogText, TextBehindAnEndOfFileMarkIsNamedOnOpen) {
    const std::string one = entry("71234,567", "ONE.ZIP/Bin   ", {"   Title: one"}, "\r\n");
    const std::string bad = entry("71234567", "BAD.ZIP/Bin   ", {"   Title: bad"}, "\r\n");
    const std::string two = entry("71234,567", "TWO.ZIP/Bin   ", {"   Title: two"}, "\r\n");
    const std::string joined = one + bad + "\x1a" + two + "\x1a";
    write_file(wb.dir / "LIB.CAT", joined);
    EXPECT_EQ(wb.run("Alt-O Enter #warning Enter #mark Enter #opened Alt-X"), 0);
    EXPECT_TRUE(wb.ever_showed("WARNING 1 entries rejected."));
    EXPECT_TRUE(wb.ever_showed("Text after the end-of-file mark (Ctrl-Z) at byte " +
                               std::to_string(one.size() + bad.size()) + " is not read"));
    EXPECT_THAT(wb.row("opened", 24), Shows(HasSubstr("     1 Entries")));
    EXPECT_THAT(wb.row("opened", 24), Shows(HasSubstr("LIB.CAT")));

    // A closing mark with blank lines behind it says nothing.
    write_file(wb.dir / "LIB.CAT", one + "\x1a\r\n \t\r\n\x1a");
    EXPECT_EQ(wb.run("Alt-O Enter #opened Alt-X"), 0);
    EXPECT_FALSE(wb.ever_showed("end-of-file mark"));
    EXPECT_THAT(wb.row("opened", 24), Shows(HasSubstr("     1 Entries")));
}

// A FIFO or a device named as the catalog is refused before it is read (a FIFO's open would
// wait for a writer, /dev/zero would never end), and nothing is loaded.
TEST_F(CatalogText, WhatIsNoRegularFileIsRefused) {
    ASSERT_EQ(::mkfifo((wb.dir / "PIPE").c_str(), 0600), 0);
    for (const std::string& name : {wb.dir / "PIPE", std::string("/dev/zero")}) {
        SCOPED_TRACE(name);
        write_file(wb.dir / "TARVEN.CFG", "PATH=" + name + "\r\n");
        EXPECT_EQ(wb.run("Alt-O Enter #refused Enter #after Alt-X"), 0);
        // Named as the path window names a file: a name without an extension ends in a dot.
        // The template is not to blame: no word of a mismatch follows.
        EXPECT_TRUE(wb.ever_showed(upper(name) + ". is not a regular file"));
        EXPECT_FALSE(wb.ever_showed("No entries loaded."));
        EXPECT_THAT(wb.row("after", 24), Shows(HasSubstr("     0 Entries")));
        EXPECT_FALSE(std::filesystem::exists(wb.dir / "TARVIX.$"));
    }
}

} // namespace
} // namespace tarv::test
