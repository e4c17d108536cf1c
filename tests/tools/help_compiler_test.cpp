/*
 * Tests the help compiler: compile_help turns help source text into bytes, and kit::HelpFile reads
 * those bytes back. Table-driven cases check that each kind of mistake is rejected with the right
 * line and message, and that every limit is accepted exactly at its edge. The HelpRoundTrip
 * fixture compiles a source, writes it to disk and opens it, then checks lookup by number and by
 * name and the pages read back. The shipped help text is checked against the menus' categories,
 * and the compiler program itself is run as a child process for its exit status and its output
 * file.
 */
#include "tools/help_source.hpp"

#include "kit/help_file.hpp"
#include "support/run_program.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace tarv::tools {
namespace {

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(HelpCompiler, RejectsMistakesWithTheirLine) {
    struct Case {
        std::string source;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"stray text\n@topic 1 A\n", 1, "before the first @topic"},
        {"@page\n", 1, "@page before the first @topic"},
        {"@topic 1 A\n@pages\n", 2, "unknown directive @pages"},
        {"@topic 0 A\n", 1, "number from 1 to 32767"},
        {"@topic 32768 A\n", 1, "number from 1 to 32767"},
        {"@topic 12x A\n", 1, "number from 1 to 32767"},
        {"@topic 5\n", 1, "has no name"},
        {"@topic 5 " + std::string(30, 'n') + "\n", 1, "longer than 29"},
        {"@topic 5 A^B\n", 1, "other than ^"},
        {"@topic 1 A\n@topic 1 B\n", 2, "category number 1 is already used by \"A\" (line 1)"},
        {"@topic 1 Open\n@topic 2 OPEN\n", 2, "topic name \"OPEN\" is already used (line 1)"},
        {"@topic 1 A\n" + std::string(63, 'w') + "\n", 2,
         "shows 63 characters; the help window holds 62"},
        {"@topic 1 A\n" + repeat("^^", 16) + std::string(46, 'w') + "\n", 2, "at most 77"},
        {"@topic 1 A\nsee ^A\n", 2, "unbalanced caret"},
        {"@topic 1 A\nsee ^B^ here\n", 2, "cross-reference to \"B\": no topic has that name"},
        {"@topic 1 A\n*P looks like a marker\n", 2, "would end the page or the topic"},
        {"@topic 1 A\n*e too\n", 2, "would end the page or the topic"},
        {"@topic 1 A\ntab\there\n", 2, "character 0x09 in column 4"},
        {"@topic 1 A\ncaf\xC3\xA9\n", 2, "character 0xC3 in column 4"},
        {"@topic 1 A\n" + repeat("line\n", 18), 19, "has 18 lines; the help window shows 17"},
        {"# only a comment\n", 0, "no @topic"},
    };
    // Only the first problem is checked, and a failed compilation must produce no bytes.
    for (const auto& c : cases) {
        const HelpCompilation got = compile_help(c.source);
        ASSERT_FALSE(got.ok()) << c.source;
        EXPECT_TRUE(got.bytes.empty());
        EXPECT_EQ(got.problems[0].line, c.line) << c.source;
        EXPECT_NE(got.problems[0].message.find(c.says), std::string::npos)
            << c.source << "\n  said: " << got.problems[0].message;
    }
}

TEST(HelpCompiler, AcceptsWhatFitsExactly) {
    // Every limit sits exactly at its edge: number 32767, a 29-character name, 62 shown
    // characters, and 15 "^^" pairs plus 47 characters, which is 77 source and 62 shown. The topic
    // then holds 2 + 15 = 17 lines, the window's height. It is followed by three blank lines,
    // which must not count toward that height.
    const std::string source = "@topic 32767 " + std::string(29, 'n') + "\n" +
                               std::string(62, 'w') + "\n" + repeat("^^", 15) +
                               std::string(47, 'w') + "\n" + repeat("x\n", 15) + "\n\n\n";
    const HelpCompilation got = compile_help(source);
    EXPECT_TRUE(got.ok()) << (got.ok() ? "" : got.problems[0].message);
}

class HelpRoundTrip : public ::testing::Test {
protected:
    test::TempDir dir;
    kit::HelpFile file;

    void load(const std::string& source) {
        const HelpCompilation compiled = compile_help(source);
        ASSERT_TRUE(compiled.ok())
            << compiled.problems[0].line << ": " << compiled.problems[0].message;
        // The bytes go through a real file, so the test covers the format that HelpFile::open
        // reads from disk.
        test::write_file(dir / "TARVEN.HLP", compiled.bytes);
        ASSERT_TRUE(file.open(dir / "TARVEN.HLP"));
    }
};

TEST_F(HelpRoundTrip, EverythingCompiledIsFoundAndReadBack) {
    // Mixes CRLF and LF line ends, a trailing blank, backslash-escaped # and @, a lower-case
    // reference ^save^ to the topic Save, ^^ for a literal caret, and a topic with no text at all.
    load(
        "# a comment\r\n"
        "@topic 621 Open\r\n"
        "Open reads a catalog.   \r\n"
        "See ^save^ and 2^^8.\r\n"
        "\r\n"
        "@page\r\n"
        "\\# not a comment\r\n"
        "\\@topic not a directive\r\n"
        "\r\n"
        "  indented\r\n"
        "\r\n"
        "@topic 622 Save\n"
        "Save text ^Open^\n"
        "@topic 1 Empty\n");
    const auto open = file.find(621);
    ASSERT_TRUE(open.has_value());
    // Names are found regardless of case, here "OPEN" and later "empty".
    EXPECT_EQ(file.find("OPEN"), open);
    EXPECT_EQ(file.find("Save"), file.find(622));
    EXPECT_FALSE(file.find(2).has_value());

    const kit::HelpPage first = file.read_page(*open, 0);
    EXPECT_EQ(first.lines,
              (std::vector<std::string>{"Open reads a catalog.", "See save and 2^8."}));
    EXPECT_FALSE(first.last);
    // Only ^save^ counts as a reference; ^^ does not. Its position is where it is shown: row 1,
    // and column 4, just after "See ".
    ASSERT_EQ(first.references.size(), 1u);
    EXPECT_EQ(first.references[0].row, 1);
    EXPECT_EQ(first.references[0].col, 4);
    EXPECT_EQ(file.find(first.references[0].name), file.find(622));

    const kit::HelpPage second = file.read_page(*open, 1);
    // Trailing blanks and the page's trailing blank line are dropped, while inner blank lines and
    // leading indentation are kept.
    EXPECT_EQ(second.number, 1);
    EXPECT_TRUE(second.last);
    EXPECT_EQ(second.lines, (std::vector<std::string>{"# not a comment", "@topic not a directive",
                                                      "", "  indented"}));

    // The test expects page number 0 when page 3 of a one-page topic is asked for.
    const kit::HelpPage save = file.read_page(*file.find(622), 3);
    EXPECT_EQ(save.number, 0);
    EXPECT_EQ(save.lines, std::vector<std::string>{"Save text Open"});
    const kit::HelpPage empty = file.read_page(*file.find("empty"), 0);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_TRUE(empty.last);
}

// The help categories the workbench's menus name: the bar, then the File, View, Delete,
// Extract and Move pull-downs.
const std::set<int> kMenuCategories = {
    51,  52,  641, 54,  55,  56,                 //
    621, 622, 623, 624, 625, 626, 627, 628, 629, //
    631, 632, 633, 634,                          //
    651, 652, 653, 654, 655, 656,                //
    661, 662, 663, 664, 665,                     //
    671, 672, 673, 674, 675,                     //
};

TEST_F(HelpRoundTrip, TheShippedHelpTextCoversEveryMenuItem) {
    const std::string source =
        test::read_file(std::string(TARV_SOURCE_DIR) + "/data/help/TARVEN.TXT");
    ASSERT_FALSE(source.empty());
    load(source);
    // Compiled a second time only for its topic list, since load() keeps no HelpCompilation.
    const HelpCompilation compiled = compile_help(source);
    for (const int number : kMenuCategories) {
        const auto start = file.find(number);
        ASSERT_TRUE(start.has_value()) << number;
        EXPECT_FALSE(file.read_page(*start, 0).lines.empty()) << number;
    }
    // Every topic can be reached: from the menus or through a cross-reference.
    std::set<std::string> referenced;
    // Collects the reference names found on every page of every topic.
    for (const auto& topic : compiled.topics)
        for (int page = 0; page < static_cast<int>(topic.pages.size()); ++page)
            for (const auto& ref : file.read_page(*file.find(topic.number), page).references)
                referenced.insert(ref.name);
    for (const auto& topic : compiled.topics) {
        const bool from_menu = kMenuCategories.count(topic.number) != 0;
        const bool from_text =
            std::any_of(referenced.begin(), referenced.end(), [&](const std::string& name) {
                // A reference reaches a topic when its name finds the same start as the topic's
                // number, so a difference in case does not matter.
                return file.find(name) == file.find(topic.number);
            });
        EXPECT_TRUE(from_menu || from_text) << topic.name << " cannot be reached";
    }
}

TEST(HelpCompilerProgram, FailsOnABadSourceWithoutWritingAndWritesAGoodOne) {
    test::TempDir dir;
    const std::string bad = test::write_file(dir / "BAD.TXT", "@topic 1 A\nsee ^B^\n");
    const std::string out = dir / "OUT.HLP";
    // A bad source gives status 1 and a "file:line: message" diagnostic, and no output file is
    // created.
    const auto failed = test::run_program(TARV_HELP_COMPILER, {bad, out}, dir.path());
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find(bad + ":2: cross-reference to \"B\""), std::string::npos)
        << failed.out;
    EXPECT_FALSE(std::filesystem::exists(out));

    const std::string good_source = "@topic 1 A\nsee ^A^\n";
    const std::string good = test::write_file(dir / "GOOD.TXT", good_source);
    const auto done = test::run_program(TARV_HELP_COMPILER, {good, out}, dir.path());
    EXPECT_EQ(done.status, 0) << done.out;
    EXPECT_EQ(test::read_file(out), compile_help(good_source).bytes);
    // The test expects no file with a .part suffix to be left beside the output.
    EXPECT_FALSE(std::filesystem::exists(out + ".part"));

    // A single argument gives status 2, and a source that does not exist gives status 1, the same
    // as a bad one.
    EXPECT_EQ(test::run_program(TARV_HELP_COMPILER, {good}, dir.path()).status, 2);
    EXPECT_EQ(test::run_program(TARV_HELP_COMPILER, {dir / "NONE.TXT", out}, dir.path()).status, 1);
}

} // namespace
} // namespace tarv::tools
