// Whole entries in the views: Down and Up scroll through an entry longer than the window, with a
// "-- more --" mark while it goes on below; search hits shown in their own attribute, across a
// line break too; "No more entries" when PgDn finds none. On catalogs as captures leave them
// (every kind of line end, no final line end, Ctrl-Z, lines of thousands of characters), in
// catalog order and after a Sort.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/attributes.hpp"
#include "support/screen_checks.hpp"
#include "workbench_fixture.hpp"

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

std::string entry(const std::string& id, const std::string& name,
                  const std::vector<std::string>& body, const std::string& eol) {
    std::string cell = name;
    cell.resize(16, ' ');
    std::string text =
        "[" + id + "]    Lib: 7" + eol + cell + "Bytes:    100, Count:    1, 07-Feb-93" + eol + eol;
    for (const std::string& line : body)
        text += line + eol;
    return text;
}

std::string numbered(int i) {
    return "   line " + std::string(i < 10 ? "0" : "") + std::to_string(i);
}

// How a capture may look.
struct Messy {
    const char* name;
    std::string eol;
    std::string ending;                  // after the last line, which has no line end of its own
    std::size_t long_line = 0;           // a line of this many characters in the long entry, if any
    std::string opened = "Alt-O Enter "; // the text behind a Ctrl-Z is named in a pop-up
};

const Messy kMessy[] = {
    {"CR LF", "\r\n", "\r\n"},
    {"LF, no final line end", "\n", ""},
    {"CR, a line of thousands", "\r", "", 3000},
    {"CR CR LF, Ctrl-Z and text behind it, a line of thousands", "\r\r\n",
     "\x1a[99999,999]    Lib: 7\r\nJUNK.ZIP/Bin\r\n", 4000, "Alt-O Enter Enter "},
};

// AAA and MMM, short, and ZZZ last: 40 lines (two header lines, a blank, the title, "line 01"
// to "line 36"), more when a long line is among them; its last line ends the file.
std::string messy_catalog(const Messy& m) {
    std::vector<std::string> body{"   Title: long"};
    if (m.long_line != 0)
        body.push_back("   " + std::string(m.long_line, 'x'));
    for (int i = 1; i <= 36; ++i)
        body.push_back(numbered(i));
    std::string zzz = entry("70000,001", "ZZZ.ZIP/Bin", body, m.eol);
    zzz.erase(zzz.size() - m.eol.size()); // no line end after the last line
    return entry("71234,567", "AAA.ZIP/Bin", {"   Title: first"}, m.eol) +
           entry("71234,567", "MMM.ZIP/Bin", {"   Title: middle"}, m.eol) + zzz + m.ending;
}

std::string repeated(const std::string& key, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += key + " ";
    return out;
}

const std::string kZzzFirst = "[70000,001]    Lib: 7";
const std::string kZzzSecond = "ZZZ.ZIP/Bin     Bytes:    100, Count:    1, 07-Feb-93";
const std::string kMoreRow = std::string(70, ' ') + "-- more --";

// The order the long entry is seen in: where it stands, and the keys that go to the entry next
// to it and come back to the long one.
struct Order {
    const char* name;
    std::string to_long; // from the menu, into the view on the long entry
    const char* number;  // its entry number
    std::string away_and_back;
    std::string exit;
};

const Order kOrders[] = {
    {"catalog order", "V B End", "Entry      3", "PgUp PgDn", "Alt-X"},
    // Name, descending: ZZZ, MMM, AAA.
    {"sorted", "Ctrl-S 'ND' Space Space Enter V B", "Entry      1", "PgDn PgUp", "Alt-X N"},
};

class EntryView : public ::testing::Test {
protected:
    EntryView() {
        wb.configure_catalog("LIB.CAT");
        fs::copy_file(std::string(TARV_BIN_DIR) + "/recseq", wb.dir / "recseq");
    }
    WorkbenchRun wb;
};

TEST_F(EntryView, DownAndUpScrollALongEntryAndPgDnGoesToTheNextOnesTop) {
    for (const Messy& m : kMessy) {
        for (const Order& o : kOrders) {
            const std::string name = std::string(m.name) + ", " + o.name;
            write_file(wb.dir / "LIB.CAT", messy_catalog(m));
            EXPECT_EQ(wb.run(m.opened + o.to_long + " #top Down #one " + repeated("Down", 120) +
                             "#end " + repeated("Up", 120) + "#back Down Down " + o.away_and_back +
                             " #again Esc " + o.exit),
                      0)
                << name;
            // 22 rows of the 40 or more fit; the window's last row says there is more.
            EXPECT_THAT(wb.row("top", 0), Shows(HasSubstr(o.number))) << name;
            EXPECT_THAT(wb.row("top", 1), Shows(kZzzFirst)) << name;
            EXPECT_THAT(wb.row("top", 23), Shows(kMoreRow)) << name;
            // A row at a time.
            EXPECT_THAT(wb.row("one", 1), Shows(kZzzSecond)) << name;
            EXPECT_THAT(wb.row("one", 23), Shows(kMoreRow)) << name;
            // Down stops at the entry's last line; nothing of the next entry or behind a
            // Ctrl-Z, and no mark.
            EXPECT_THAT(wb.row("end", 22), Shows(numbered(36))) << name;
            EXPECT_THAT(wb.row("end", 21), Shows(numbered(35))) << name;
            EXPECT_THAT(wb.row("end", 23), Shows("")) << name;
            EXPECT_THAT(wb.row("end", 0), Shows(HasSubstr(o.number))) << name;
            // Up comes back to the top and stops there.
            EXPECT_THAT(wb.row("back", 1), Shows(kZzzFirst)) << name;
            EXPECT_THAT(wb.row("back", 23), Shows(kMoreRow)) << name;
            // Another entry and back: the long one starts at its top again.
            EXPECT_THAT(wb.row("again", 0), Shows(HasSubstr(o.number))) << name;
            EXPECT_THAT(wb.row("again", 1), Shows(kZzzFirst)) << name;
            EXPECT_THAT(wb.row("again", 4), Shows("   Title: long")) << name;
            EXPECT_THAT(wb.row("again", 23), Shows(kMoreRow)) << name;
            // The keys line stays as it was.
            EXPECT_THAT(wb.row("again", 24),
                        Shows(HasSubstr("PgDn - Next   PgUp - Prev   ESC - Exit")))
                << name;
        }
    }
}

TEST_F(EntryView, TheLongLineScrollsPieceByPiece) {
    write_file(wb.dir / "LIB.CAT", messy_catalog(kMessy[2]));
    // Rows 1-4 are the header, the blank and the title; the long line's pieces follow.
    EXPECT_EQ(wb.run("Alt-O Enter V B End Down Down Down Down #at-line Esc Alt-X"), 0);
    EXPECT_THAT(wb.row("at-line", 1), Shows("   " + std::string(77, 'x')));
    EXPECT_THAT(wb.row("at-line", 2), Shows(std::string(80, 'x')));
}

TEST_F(EntryView, TheDeleteQuestionScrollsTooAndTheAnswerCounts) {
    write_file(wb.dir / "LIB.CAT", messy_catalog(kMessy[0]));
    EXPECT_EQ(wb.run("Alt-O Enter D S n n #asked Down #scrolled y #message Enter Alt-X N"), 0);
    EXPECT_THAT(wb.row("asked", 23), Shows(kMoreRow));
    EXPECT_THAT(wb.row("scrolled", 1), Shows(kZzzSecond));
    EXPECT_THAT(wb.row("scrolled", 24),
                Shows(HasSubstr("   Delete? (Y/N)   ESC-Abandon   END-Done")));
    EXPECT_TRUE(wb.ever_showed("Deleted 1 entries."));
}

// ---- Search hits ------------------------------------------------------------------------------

// The attributes of a row's cells from a column, as letters: h a hit, e the entry's text.
std::string attrs(const kit::Grid& grid, int row, int from, int count) {
    std::string out;
    for (int c = from; c < from + count; ++c) {
        const std::uint8_t a = grid.at(row, c).attr;
        out += a == kit::attribute::SearchHit ? 'h' : a == kit::attribute::EntryView ? 'e' : '?';
    }
    return out;
}

// Three entries; in the middle one the search string runs over a line break, the first line
// starting with a tab.
std::string hits_catalog(const std::string& eol) {
    return entry("71234,567", "AAA.ZIP/Bin", {"   Title: nothing to find"}, eol) +
           entry("71234,567", "MMM.ZIP/Bin", {"\tends with the First", "      SECOND word here"},
                 eol) +
           entry("71234,567", "ZZZ.ZIP/Bin", {"   first second on one line"}, eol);
}

TEST_F(EntryView, SearchHitsAreLitAcrossALineBreak) {
    // Row 4: a tab (8 columns), then "ends with the First" (First at 22-26); row 5: six blanks,
    // then SECOND (6-11).
    const std::string row4 = std::string(22, 'e') + "hhhhh" + std::string(13, 'e');
    const std::string row5 = std::string(6, 'e') + "hhhhhh" + std::string(22, 'e');
    struct Case {
        const char* name;
        std::string eol;
        std::string keys; // from the menu to the middle entry's page, asked or shown
    };
    const Case cases[] = {
        {"search view", "\r\n", "V S 'first second' Enter Wait"},
        {"search view, LF", "\n", "V S 'first second' Enter Wait"},
        {"search view after a sort (name, descending)", "\r\r\n",
         "Ctrl-S 'ND' Space Space Enter V S 'first second' Enter Wait PgDn Wait"},
        {"delete matching", "\r\n", "D m 'first second' Enter"},
        {"extract matching", "\r", "E m 'first second' Enter '" + wb.dir / "OUT.TXT" + "' Enter"},
    };
    for (const Case& c : cases) {
        write_file(wb.dir / "LIB.CAT", hits_catalog(c.eol));
        EXPECT_EQ(wb.run("Alt-O Enter " + c.keys + " #shown Esc Enter Esc Alt-X N"), 0) << c.name;
        const kit::Grid shown = screen_at(*wb.backend, "shown");
        EXPECT_THAT(wb.row("shown", 2), Shows(HasSubstr("MMM.ZIP"))) << c.name;
        EXPECT_EQ(attrs(shown, 4, 0, 40), row4) << c.name;
        EXPECT_EQ(attrs(shown, 5, 0, 34), row5) << c.name;
        // The header lines hold no hit.
        EXPECT_EQ(attrs(shown, 1, 0, 40), std::string(40, 'e')) << c.name;
    }
}

TEST_F(EntryView, OnlyASearchForTheStringLightsIt) {
    write_file(wb.dir / "LIB.CAT", hits_catalog("\r\n"));
    // A plain browse, and a search ended by T.
    for (const std::string& keys :
         {std::string("V B PgDn"), std::string("V S 'first second' Enter Wait T PgDn")}) {
        EXPECT_EQ(wb.run("Alt-O Enter " + keys + " #shown Esc Enter Esc Alt-X N"), 0) << keys;
        const kit::Grid shown = screen_at(*wb.backend, "shown");
        for (int row = 1; row < 23; ++row)
            EXPECT_EQ(attrs(shown, row, 0, 80), std::string(80, 'e')) << keys << " row " << row;
    }
}

// ---- No more entries --------------------------------------------------------------------------

TEST_F(EntryView, PgDnPastTheLastEntrySaysSoUntilTheNextKey) {
    const std::string note = "No more entries";
    const std::string keys_line = "PgDn - Next   PgUp - Prev   ESC - Exit";
    struct Case {
        const char* name;
        std::string keys; // to the last entry shown, then PgDn past it
        const char* number;
    };
    // Each key is typed once the screen before it waits for one: a search looks at the keyboard
    // while it runs, and a key it finds then is not the page's.
    const Case cases[] = {
        {"browse", "V B PgDn PgDn PgDn", "Entry      3"},
        {"search: the last match", "V S 'first' Enter Wait PgDn Wait PgDn", "Entry      3"},
        {"sorted, search", "Ctrl-S 'ND' Space Space Enter V S 'first' Enter Wait PgDn Wait PgDn",
         "Entry      2"},
    };
    for (const Case& c : cases) {
        write_file(wb.dir / "LIB.CAT", hits_catalog("\n"));
        EXPECT_EQ(wb.run("Alt-O Enter " + c.keys + " Wait #past P #next PgUp Wait #up Esc Alt-X N"),
                  0)
            << c.name;
        EXPECT_THAT(wb.row("past", 24), Shows(HasSubstr(note))) << c.name;
        EXPECT_THAT(wb.row("past", 24), Shows(Not(HasSubstr(keys_line)))) << c.name;
        // The entry on screen stays, redrawn.
        EXPECT_THAT(wb.row("past", 0), Shows(HasSubstr(c.number))) << c.name;
        // The next key takes the note away.
        EXPECT_THAT(wb.row("next", 24), Shows(HasSubstr(keys_line))) << c.name;
        EXPECT_THAT(wb.row("next", 24), Shows(Not(HasSubstr(note)))) << c.name;
        // PgUp to an entry before says nothing.
        EXPECT_THAT(wb.row("up", 24), Shows(Not(HasSubstr(note)))) << c.name;
    }
    // PgUp before the first entry, End and B say nothing either.
    write_file(wb.dir / "LIB.CAT", hits_catalog("\r\n"));
    EXPECT_EQ(wb.run("Alt-O Enter V B PgUp #before End #end Esc Alt-X"), 0);
    EXPECT_THAT(wb.row("before", 24), Shows(HasSubstr(keys_line)));
    EXPECT_THAT(wb.row("end", 24), Shows(HasSubstr(keys_line)));
}

} // namespace
} // namespace tarv::test
