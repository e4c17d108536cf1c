// The workbench follows the terminal's size at once: on the menu bar, in the browse view, in
// the per-entry questions of Delete, and in a dialog while the screen is too small for a while.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "support/scoped_env.hpp"
#include "support/screen_checks.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Three entries; the second has more lines than an 80 x 25 page holds (34 in all: the two
// header lines, a blank, the title and "line 01" to "line 30").
std::string catalog_text() {
    std::string text =
        "[71234,567]    Lib: 7\r\n"
        "ONE.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93\r\n"
        "\r\n"
        "   Title: first file of the library\r\n"
        "[71234,567]    Lib: 7\r\n"
        "TWO.ZIP/Bin     Bytes:    200, Count:    2, 08-Feb-93\r\n"
        "\r\n"
        "   Title: second file\r\n";
    for (int i = 1; i <= 30; ++i)
        text += "   line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\r\n";
    text +=
        "[71234,567]    Lib: 7\r\n"
        "THREE.ZIP/Bin   Bytes:    300, Count:    3, 09-Feb-93\r\n"
        "\r\n"
        "   Title: third file\r\n";
    return text;
}

// A row as the screen shows it: texts at their columns, blanks between, trailing blanks dropped.
std::string row_of(std::initializer_list<std::pair<int, std::string>> texts) {
    std::string row;
    for (const auto& [col, text] : texts) {
        if (row.size() < static_cast<std::size_t>(col))
            row.resize(static_cast<std::size_t>(col), ' ');
        row.replace(static_cast<std::size_t>(col), text.size(), text);
    }
    return row;
}

std::string shades(int count) {
    std::string row;
    for (int i = 0; i < count; ++i)
        row += "░";
    return row;
}

const std::string kMenuBar = "  File     View     Sort     Delete     Extract     Move";
const std::string kBrowseKeys = "PgDn - Next   PgUp - Prev   ESC - Exit";

class Resize : public ::testing::Test {
protected:
    Resize() {
        write_file(wb.dir / "LIB.CAT", catalog_text());
        wb.configure_catalog("LIB.CAT");
    }
    // The status line of a screen `cols` wide with a text a view put near its centre.
    static std::string status_row(int cols, int note_col, const std::string& note) {
        return row_of({{1, "LIB.CAT"},
                       {(cols - 9) / 2, "F1 - HELP"},
                       {note_col, note},
                       {cols - 15, "     3 Entries"}});
    }
    WorkbenchRun wb;
};

TEST_F(Resize, MenuBarScreenIsDrawnAtTheNewSizeAtOnce) {
    EXPECT_EQ(wb.run("Alt-O Enter F #pulled Resize(30,100) #grown Esc Resize(25,80) #shrunk Alt-X"),
              0);
    // The status line moves to the new last row; the old one is background now.
    EXPECT_THAT(wb.row("grown", 29), Shows(status_row(100, 45, "F1 - HELP")));
    EXPECT_THAT(wb.row("grown", 24), Shows(shades(100)));
    EXPECT_THAT(wb.row("grown", 0), Shows(kMenuBar));
    const kit::Grid grown = screen_at(*wb.backend, "grown");
    EXPECT_EQ(grown.at(0, 99).attr, 0x70);  // the menu bar spans the new width
    EXPECT_EQ(grown.at(10, 99).attr, 0x1F); // and so does the background
    // The pull-down that was open stays open where it was, and Esc still closes it.
    EXPECT_THAT(wb.row("grown", 2), Shows(StartsWith("│ Open        (ALT-O)")));
    EXPECT_THAT(wb.row("pulled", 2), Shows(StartsWith("│ Open        (ALT-O)")));
    EXPECT_THAT(wb.row("shrunk", 24), Shows(status_row(80, 35, "F1 - HELP")));
    EXPECT_THAT(wb.row("shrunk", 2), Shows(shades(80)));
}

TEST_F(Resize, BrowseViewRedrawsItsPageAtTheNewSize) {
    EXPECT_EQ(wb.run("Alt-O Enter V B PgDn #long Resize(40,100) #grown F1 #help Resize(30,90) "
                     "#help-shrunk Esc #shrunk PgUp #previous Esc #left Alt-X"),
              0);
    // 22 lines of the long entry fit 80 x 25; all 34 fit 100 x 40.
    EXPECT_THAT(wb.row("long", 22), Shows("   line 18"));
    // The window's last row says that the entry goes on.
    EXPECT_THAT(wb.row("long", 23), Shows(row_of({{70, "-- more --"}})));
    EXPECT_THAT(wb.row("grown", 34), Shows("   line 30"));
    EXPECT_THAT(wb.row("grown", 35), Shows(""));
    // "Entry 2" at the right of the wider bar, and not left behind at its old place.
    EXPECT_THAT(wb.row("grown", 0), Shows(row_of({{0, kMenuBar}, {87, "Entry      2"}})));
    EXPECT_THAT(wb.row("grown", 39), Shows(status_row(100, 31, kBrowseKeys)));
    // A help window in front of the view stays; the page under it is drawn at the new size.
    EXPECT_THAT(wb.row("help-shrunk", 3), Shows(HasSubstr("[ Help ]")));
    EXPECT_THAT(wb.row("help-shrunk", 27), Shows("   line 23"));
    EXPECT_THAT(wb.row("shrunk", 29), Shows(status_row(90, 26, kBrowseKeys)));
    EXPECT_THAT(wb.row("shrunk", 0), Shows(row_of({{0, kMenuBar}, {77, "Entry      2"}})));
    // Pages read after the resize have the new size too.
    EXPECT_THAT(wb.row("previous", 0), Shows(HasSubstr("Entry      1")));
    EXPECT_THAT(wb.row("previous", 2), Shows(StartsWith("ONE.ZIP/Bin")));
    EXPECT_THAT(wb.row("left", 29), Shows(status_row(90, 40, "F1 - HELP")));
    EXPECT_THAT(wb.row("left", 0), Shows(kMenuBar));
}

TEST_F(Resize, PrinterPromptInFrontOfTheViewFollowsAResize) {
    // The device-error prompt reads its keys raw; the page it was printing is not disturbed.
    ScopedEnv device("TARVEN_LPT1", "/dev/full");
    EXPECT_EQ(wb.run("Alt-O Enter V B PgDn P #prompt Resize(40,100) #grown a #printed Esc Alt-X"),
              0);
    EXPECT_THAT(wb.row("grown", 34), Shows("   line 30"));
    EXPECT_THAT(wb.row("grown", 0), Shows(row_of({{0, kMenuBar}, {87, "Entry      2"}})));
    const kit::Grid grown = screen_at(*wb.backend, "grown");
    EXPECT_THAT(grown.text(), HasSubstr("A-Abort  R-Retry")); // the prompt is still in front
    EXPECT_THAT(wb.row("printed", 39), Shows(status_row(100, 31, kBrowseKeys)));
}

TEST_F(Resize, DeleteQuestionRedrawsItsPageAndPromptAndGoesOn) {
    EXPECT_EQ(wb.run("Alt-O Enter D S #asking Resize(30,100) #grown y #second Esc Enter Alt-X"), 0);
    const std::string prompt = "   Delete? (Y/N)   ESC-Abandon   END-Done";
    EXPECT_THAT(wb.row("asking", 24), Shows(HasSubstr(prompt)));
    EXPECT_THAT(wb.row("grown", 29), Shows(status_row(100, 28, prompt)));
    EXPECT_THAT(wb.row("grown", 0), Shows(row_of({{0, kMenuBar}, {87, "Entry      1"}})));
    EXPECT_THAT(wb.row("grown", 2), Shows(StartsWith("ONE.ZIP/Bin")));
    // The answer counts, and the next entry is read for the larger page.
    EXPECT_THAT(wb.row("second", 29), Shows(HasSubstr("     2 Entries")));
    EXPECT_THAT(wb.row("second", 29), Shows(HasSubstr(prompt)));
    EXPECT_THAT(wb.row("second", 27), Shows("   line 23"));
    EXPECT_THAT(wb.row("second", 28), Shows(row_of({{90, "-- more --"}})));
}

TEST_F(Resize, TheStatusLineKeepsTheCountARunShowsAtTheNewSize) {
    // Delete shows the entries left as it goes; Extract leaves them all in the index.
    struct Case {
        std::string keys;
        const char* count;
    };
    const Case cases[] = {
        {"D S y", "     2 Entries"},
        {"E S '" + wb.dir / "OUT.TXT" + "' Enter y", "     3 Entries"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wb.run("Alt-O Enter " + c.keys + " Resize(30,100) #grown Esc Enter Alt-X"), 0);
        EXPECT_THAT(wb.row("grown", 29), Shows(HasSubstr(c.count))) << c.keys;
    }
}

TEST_F(Resize, TooSmallInADialogShowsTheNoticeAndTheDialogGoesOnAfterwards) {
    // "TITLE: TH" finds only the third entry; "TH" alone, or with the x typed while the notice
    // showed, would find another or none.
    EXPECT_EQ(wb.run("Alt-O Enter V S 'title: ' #typed Resize(20,60) #small x Resize(24,80) "
                     "#still-small Resize(25,80) #back 'th' Enter Wait #found Esc Alt-X"),
              0);
    EXPECT_THAT(wb.row("typed", 12), Shows(HasSubstr("TITLE:")));
    EXPECT_THAT(wb.row("small", 0), Shows(StartsWith("TARVEN needs a screen of at least 80")));
    EXPECT_THAT(wb.row("still-small", 0), Shows("TARVEN needs a screen of at least 80 columns "
                                                "and 25 rows; this one has 80 x 24."));
    EXPECT_THAT(wb.row("still-small", 1),
                Shows("Make the window larger to go on, or press Alt-X to leave."));
    EXPECT_THAT(wb.row("back", 12), Shows(HasSubstr("TITLE:")));
    EXPECT_THAT(wb.row("back", 24), Shows(status_row(80, 35, "F1 - HELP")));
    EXPECT_THAT(wb.row("found", 0), Shows(HasSubstr("Entry      3")));
}

// The caret as it was presented when each scripted step was read.
class CaretRecorder : public kit::TestBackend {
public:
    kit::Event read_event(int timeout_ms) override {
        carets.push_back(caret());
        return kit::TestBackend::read_event(timeout_ms);
    }
    std::vector<kit::Caret> carets;
};

TEST_F(Resize, AfterTheNoticeTheCaretIsWhereTheFormHadIt) {
    auto backend = std::make_unique<CaretRecorder>();
    CaretRecorder& recorder = *backend;
    wb.run_on(std::move(backend),
              "Alt-O Enter V S 'title: ' #typed Resize(20,60) Resize(25,80) #back Esc Alt-X");
    const std::size_t typed = *recorder.mark_step("typed");
    const std::size_t back = *recorder.mark_step("back");
    ASSERT_GT(recorder.carets.size(), back);
    EXPECT_EQ(recorder.carets[back].row, recorder.carets[typed].row);
    EXPECT_EQ(recorder.carets[back].col, recorder.carets[typed].col);
    EXPECT_NE(recorder.carets[back].shape, kit::CaretShape::Hidden);
}

TEST_F(Resize, AltXWhileTooSmallLeavesAndAsksTwiceWithChangesNotSaved) {
    EXPECT_EQ(wb.run("Alt-O Enter V S Resize(20,60) #small Alt-X"), 0);
    EXPECT_EQ(wb.backend->steps_left(), 0u);
    EXPECT_FALSE(std::filesystem::exists(wb.dir / "TARVIX.$")); // the exit handler ran

    // A deletion not saved: the first Alt-X says what a second one gives up.
    EXPECT_EQ(wb.run("Alt-O Enter D S y End Enter Resize(24,80) #small Alt-X #once Alt-X"), 0);
    EXPECT_THAT(wb.row("small", 1), Shows(StartsWith("Make the window larger to go on. The "
                                                     "changes to LIB.CAT are not saved: Alt-X")));
    EXPECT_THAT(wb.row("once", 1), Shows(StartsWith("Press Alt-X again to leave without saving "
                                                    "the changes to LIB.CAT;")));
    EXPECT_EQ(wb.backend->steps_left(), 0u);
    EXPECT_EQ(read_file(wb.dir / "LIB.CAT"), catalog_text());
}

TEST_F(Resize, InputEndingWhileTooSmallEndsTheProgramAsAnywhere) {
    EXPECT_EQ(wb.run("Alt-O Enter V S Resize(20,60) #small x"), 0);
    EXPECT_THAT(wb.row("small", 0), Shows(StartsWith("TARVEN needs a screen")));
    EXPECT_FALSE(std::filesystem::exists(wb.dir / "TARVIX.$")); // the exit handler ran
    EXPECT_EQ(wb.backend->trimmed(0), "");
}

} // namespace
} // namespace tarv::test
