#include "kit/help_file.hpp"

#include "kit/help_fixture.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

namespace tarv::kit {
namespace {

using test::help_bytes;
using test::help_record;
using test::RawHelpTopic;

class HelpFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    HelpFile file;

    void open(const std::string& bytes) {
        test::write_file(dir / "T.HLP", bytes);
        ASSERT_TRUE(file.open(dir / "T.HLP"));
    }
    HelpPage page_of(int number, int wanted) {
        const auto start = file.find(number);
        EXPECT_TRUE(start.has_value()) << number;
        // A missing category fails the expectation and yields an empty page, so the test goes on
        // to its next case.
        return start ? file.read_page(*start, wanted) : HelpPage{};
    }
};

TEST(HelpCarets, ResolveIntoShownTextAndReferences) {
    struct Case {
        const char* line;
        const char* shown;
        std::vector<LineReference> refs;
        bool open;
    };
    // "^^" shows one caret, and "^name^" shows the name and records its column in the shown text.
    // In "see ^Open^ and ^Save^.", Save starts after the 13 shown characters "see Open and ". A
    // caret that is never closed runs to the line's end and sets open_reference.
    const Case cases[] = {
        {"plain text", "plain text", {}, false},
        {"2^^3 = 8", "2^3 = 8", {}, false},
        {"see ^Open^ and ^Save^.", "see Open and Save.", {{4, "Open"}, {13, "Save"}}, false},
        {"^^^Open^ ^^", "^Open ^", {{1, "Open"}}, false},
        {"^Print using^", "Print using", {{0, "Print using"}}, false},
        {"runs ^off the end", "runs off the end", {{5, "off the end"}}, true},
    };
    for (const auto& c : cases) {
        const ResolvedLine got = resolve_carets(c.line);
        EXPECT_EQ(got.text, c.shown) << c.line;
        EXPECT_EQ(got.open_reference, c.open) << c.line;
        ASSERT_EQ(got.references.size(), c.refs.size()) << c.line;
        for (std::size_t i = 0; i < c.refs.size(); ++i) {
            EXPECT_EQ(got.references[i].col, c.refs[i].col) << c.line;
            EXPECT_EQ(got.references[i].name, c.refs[i].name) << c.line;
        }
    }
}

TEST(HelpMarkers, PageAndCategoryEndsInAnyCase) {
    // A marker is a '*' in the first byte followed by P or E in either case. Anything after that
    // letter is allowed, but a leading blank, a lone '*' or any other letter makes the line text.
    EXPECT_EQ(help_marker("*P\r\n"), HelpMarker::PageEnd);
    EXPECT_EQ(help_marker("*page two"), HelpMarker::PageEnd);
    EXPECT_EQ(help_marker("*E"), HelpMarker::CategoryEnd);
    EXPECT_EQ(help_marker("*e\n"), HelpMarker::CategoryEnd);
    EXPECT_EQ(help_marker(" *P"), HelpMarker::Text);
    EXPECT_EQ(help_marker("*"), HelpMarker::Text);
    EXPECT_EQ(help_marker("*X"), HelpMarker::Text);
}

TEST_F(HelpFileTest, FindsCategoriesByNumberAndByNameWithoutRegardToCase) {
    // The lower-case "*i" with trailing words is still accepted as the first line.
    open(help_bytes({{621, "Open", "open\r\n*E\r\n"}, {-5, "Print using", "pu\r\n*E\r\n"}},
                    "*i help\r\n"));
    EXPECT_TRUE(file.find(621).has_value());
    EXPECT_TRUE(file.find(-5).has_value());
    EXPECT_FALSE(file.find(622).has_value());
    // Names match without regard to case, but a trailing blank makes no match and an empty name
    // finds nothing.
    EXPECT_EQ(file.find("OPEN"), file.find(621));
    EXPECT_EQ(file.find("print USING"), file.find(-5));
    EXPECT_FALSE(file.find("Open ").has_value());
    EXPECT_FALSE(file.find("").has_value());
    EXPECT_EQ(file.read_page(*file.find(621), 0).lines, std::vector<std::string>{"open"});
}

TEST_F(HelpFileTest, AFirstLineWithoutStarIFindsNothing) {
    for (const char* first : {"*X\r\n", "I*\r\n", "\r\n", "*"}) {
        // With any of these first lines, nothing is found, either by number or by name.
        open(help_bytes({{1, "One", "one\r\n*E\r\n"}}, first));
        EXPECT_FALSE(file.find(1).has_value()) << first;
        EXPECT_FALSE(file.find("One").has_value()) << first;
    }
}

TEST_F(HelpFileTest, TheIndexEndsAtTheEndRecordOrAtTheEndOfTheFile) {
    // A record behind the end record is never found, nor is a record cut short by the file's end.
    std::string bytes =
        "*I\r\n" + help_record(1, "One", 200) + help_record(0, "", -1) + help_record(2, "Two", 200);
    open(bytes);
    EXPECT_TRUE(file.find(1).has_value());
    EXPECT_FALSE(file.find(2).has_value());
    EXPECT_FALSE(file.find(-1).has_value()); // the end record itself is no match

    // The second record is cut to 20 of its 36 bytes.
    open("*I\r\n" + help_record(1, "One", 0) + help_record(2, "Two", 0).substr(0, 20));
    EXPECT_TRUE(file.find(1).has_value());
    EXPECT_FALSE(file.find(2).has_value());
    EXPECT_FALSE(file.find(3).has_value());
    // An index with no records at all finds nothing.
    open("*I\r\n");
    EXPECT_FALSE(file.find(1).has_value());
}

TEST_F(HelpFileTest, PagesEndAtStarPAndTheCategoryAtStarEOrTheEndOfTheFile) {
    open(help_bytes({
        {1, "Three", "a1\r\na2\r\n*P\r\nb1\r\n*p\r\nc1\r\n*e\r\nnot shown\r\n"},
        {3, "Only E", "*E\r\n"},
        {2, "Open end", "x\r\n*P\r\ny"}, // last in the file
    }));
    struct Case {
        int number;
        int wanted;
        int reached;
        bool last;
        std::vector<std::string> lines;
    };
    // Pages are counted from 0. A wanted page past the end gives the last page, marked last, and a
    // negative one gives the first. A category holding only *E has a single empty page.
    const Case cases[] = {
        {1, 0, 0, false, {"a1", "a2"}},
        {1, 1, 1, false, {"b1"}},
        {1, 2, 2, true, {"c1"}},
        {1, 7, 2, true, {"c1"}}, // skipping stops at the category's end
        {1, -1, 0, false, {"a1", "a2"}},
        {2, 1, 1, true, {"y"}}, // the end of the file ends the
                                // category, and its last line
                                // counts
        {2, 3, 1, true, {"y"}},
        {3, 0, 0, true, {}},
        {3, 1, 0, true, {}},
    };
    for (const auto& c : cases) {
        const HelpPage page = page_of(c.number, c.wanted);
        EXPECT_EQ(page.number, c.reached) << c.number << " page " << c.wanted;
        EXPECT_EQ(page.last, c.last) << c.number << " page " << c.wanted;
        EXPECT_EQ(page.lines, c.lines) << c.number << " page " << c.wanted;
    }
}

TEST_F(HelpFileTest, LongLinesAreReadInPiecesOf79BytesEachTestedForMarkers) {
    // Lines are read in pieces of at most 79 bytes. Each piece is tested for markers and stripped
    // of its line end, so a lone LF left after a full piece becomes an empty line.
    const std::string long_line(100, 'x'); // 100 + CR LF: pieces of 79 and 23 bytes
    const std::string exact(77, 'y');      // 77 + CR LF: one piece
    const std::string split_end(78, 'z');  // 78 + CR: one piece, then LF alone
    const std::string hides_marker = std::string(79, 'w') + "*P rest";
    open(help_bytes({
        {1, "Long", long_line + "\r\n" + exact + "\r\n" + split_end + "\r\n*E\r\n"},
        {2, "Marker", hides_marker + "\r\nsecond page\r\n*E\r\n"},
    }));
    const HelpPage page = page_of(1, 0);
    // The five lines are 79 x's, the remaining 21 x's, the 77 y's, the 78 z's and the empty line
    // left by the lone LF.
    ASSERT_EQ(page.lines.size(), 5u);
    EXPECT_EQ(page.lines[0], std::string(79, 'x'));
    EXPECT_EQ(page.lines[1], std::string(21, 'x'));
    EXPECT_EQ(page.lines[2], exact);
    EXPECT_EQ(page.lines[3], split_end);
    EXPECT_EQ(page.lines[4], "");

    const HelpPage first = page_of(2, 0);
    // The *P that starts the second piece is a marker, so the first page ends after the 79 w's,
    // and " rest" is not shown.
    EXPECT_EQ(first.lines, std::vector<std::string>{std::string(79, 'w')});
    EXPECT_FALSE(first.last);
    EXPECT_EQ(page_of(2, 1).lines, std::vector<std::string>{"second page"});
}

TEST_F(HelpFileTest, CrossReferencesCarryTheirRowAndColumnOnThePage) {
    open(help_bytes(
        {{1, "Refs", "first ^One^\r\n\r\n2^^8 ^Two^ x ^Three^\r\n*P\r\n^Four^\r\n*E\r\n"}}));
    // A reference's row is its line on the page, and its column is counted in the shown text:
    // "2^^8 ^Two^" shows as "2^8 Two", so Two is at column 4.
    const HelpPage page = page_of(1, 0);
    EXPECT_EQ(page.lines[2], "2^8 Two x Three");
    ASSERT_EQ(page.references.size(), 3u);
    EXPECT_EQ(page.references[0].row, 0);
    EXPECT_EQ(page.references[0].col, 6);
    EXPECT_EQ(page.references[0].name, "One");
    EXPECT_EQ(page.references[1].row, 2);
    EXPECT_EQ(page.references[1].col, 4);
    EXPECT_EQ(page.references[2].col, 10);
    EXPECT_EQ(page.references[2].name, "Three");
    // Rows start again at 0 on each page.
    const HelpPage second = page_of(1, 1);
    ASSERT_EQ(second.references.size(), 1u);
    EXPECT_EQ(second.references[0].row, 0);
    EXPECT_EQ(second.references[0].name, "Four");
}

TEST_F(HelpFileTest, AMissingFileDoesNotOpenAndFindsNothing) {
    // After a failed open, nothing is found.
    EXPECT_FALSE(file.open(dir / "NONE.HLP"));
    EXPECT_FALSE(file.find(1).has_value());
}

} // namespace
} // namespace tarv::kit
