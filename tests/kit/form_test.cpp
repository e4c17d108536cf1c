/*
 * Tests the mask parser and the Form editor against a scripted TestBackend. Key scripts are pushed
 * before read(), "#name" marks in a script record the screen so screen_at can inspect it later,
 * and the buffers are checked after the form returns. The FormTest fixture opens one window and
 * builds three two-digit fields at window columns 1, 4 and 7, with help categories 11, 12 and 13.
 * That lets navigation, checks, Esc restoration and drawing be traced through buffers with known
 * contents.
 */
#include "kit/form.hpp"
#include "kit/test_backend.hpp"
#include "support/marked_screens.hpp"

#include <gtest/gtest.h>

namespace tarv::kit {
namespace {

using test::screen_at;

TEST(Mask, EachCodeAcceptsItsCharacters) {
    struct Case {
        const char* mask;
        bool upper;
        const char* typed;
        const char* stored; // '~' marks a refused character
    };
    // Each mask holds one code, and accept_char returns the character to store or nothing if the
    // character is refused. For example, 'U' upper-cases letters and takes a blank but refuses a
    // digit, and the upper flag upper-cases what '*', 'F' and lists accept.
    const Case cases[] = {
        {"#", false, "09a -\x01", "09~ ~~"},
        {"%", false, "5 x", "5 ~"},
        {"*", false, "a~ \x7f\x1b", "a~ ~~"},
        {"U", false, "aZ 1", "AZ ~"},
        {"F", false, "aB.:\\/_-", "aB.:\\/_-"},
        {"F", false, "*?;,=+<>|[]\"", "~~~~~~~~~~~~"},
        {"F", true, "ab", "AB"},
        {"<YN>", false, "YNyx ", "YN~~ "},
        {"<YN>", true, "yn", "YN"},
        {"<01>", false, "0129", "01~~"},
        {"<NDLCSEIFT >", false, "N ZT", "N ~T"},
        {"*", true, "q", "Q"},
    };
    for (const auto& c : cases) {
        const auto positions = parse_mask(c.mask);
        ASSERT_EQ(positions.size(), 1u) << c.mask;
        const std::string typed = c.typed;
        for (std::size_t i = 0; i < typed.size(); ++i) {
            const auto got = accept_char(positions[0], typed[i], c.upper);
            const char want = c.stored[i];
            // Under '*' a typed '~' is itself accepted and stored, so a '~' in stored means
            // refusal only when the typed character is something else.
            if (want == '~' && typed[i] != '~')
                EXPECT_FALSE(got.has_value()) << c.mask << " typed " << int(typed[i]);
            else
                EXPECT_EQ(got, want) << c.mask << " typed " << typed[i];
        }
    }
}

TEST(Mask, ParsesListsAndTellsWhichFieldsScroll) {
    // A "<...>" list counts as one position, with its characters kept in list.
    const auto p = parse_mask("<01>#<YN>");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].code, '<');
    EXPECT_EQ(p[0].list, "01");
    EXPECT_EQ(p[1].code, '#');
    EXPECT_EQ(p[2].list, "YN");
    // From these cases, a mask scrolls only when it is a run of two or more codes that are all 'F'
    // or all '*'. A single 'F', digits, lists and mixed runs do not scroll.
    EXPECT_TRUE(is_scrolling_mask(parse_mask("FFFFFFFF")));
    EXPECT_TRUE(is_scrolling_mask(parse_mask("****")));
    EXPECT_FALSE(is_scrolling_mask(parse_mask("##"))); // numbers keep their width
    EXPECT_FALSE(is_scrolling_mask(parse_mask("F")));
    EXPECT_FALSE(is_scrolling_mask(parse_mask("<01>#")));
    EXPECT_FALSE(is_scrolling_mask(parse_mask("FF*")));
}

// A window with a form of two-digit fields side by side, like a date.
class FormTest : public ::testing::Test {
protected:
    TestBackend backend;
    Screen screen{backend};
    std::string a = "12", b = "34", c = "56";
    std::vector<std::string> log;

    // The window's inside starts at screen row 6, column 6, so the fields' first cells land at
    // screen columns 7, 10 and 13.
    void SetUp() override { screen.open_window({5, 5, 9, 40, border::Single, 0x70, 0x71}); }

    Form make(FieldCheck check_b = {}) {
        // The two attributes are the ones the drawing test expects for inactive and active fields.
        // The final number of each field is its help category.
        Form form(screen, 0x71, 0x1F);
        form.add_field({0, 1, &a, "##", Conversion::None, EditMode::FromBuffer, {}, {}, 11});
        form.add_field(
            {0, 4, &b, "##", Conversion::None, EditMode::FromBuffer, std::move(check_b), {}, 12});
        form.add_field({0, 7, &c, "##", Conversion::None, EditMode::FromBuffer, {}, {}, 13});
        return form;
    }
    // The script is pushed before the form is built, so read() consumes it. Only the second field
    // gets the check.
    DialogResult run(const char* script, FieldCheck check_b = {}) {
        backend.push(script);
        Form form = make(std::move(check_b));
        return form.read();
    }
};

TEST_F(FormTest, ARunOfDigitsFillsFieldAfterField) {
    // A filled two-digit field moves on to the next one, so six digits fill all three fields, two
    // at a time.
    EXPECT_EQ(run("'987654' Enter"), DialogResult::Accepted);
    EXPECT_EQ(a, "98");
    EXPECT_EQ(b, "76");
    EXPECT_EQ(c, "54");
}

TEST_F(FormTest, EnterAcceptsFromAnyField) {
    // Only the typed character replaces its cell; the rest of each buffer is kept.
    EXPECT_EQ(run("'9' Enter"), DialogResult::Accepted);
    EXPECT_EQ(a, "92");
    EXPECT_EQ(b, "34");
}

TEST_F(FormTest, EscRestoresEveryBuffer) {
    a = "1"; // shorter than the field: it comes back exactly
    EXPECT_EQ(run("'98765' Esc"), DialogResult::Escaped);
    EXPECT_EQ(a, "1");
    EXPECT_EQ(b, "34");
    EXPECT_EQ(c, "56");
}

TEST_F(FormTest, EndOfInputAbandonsTheForm) {
    // When the script runs out, read() returns Escaped and the buffers are restored, just as with
    // Esc.
    EXPECT_EQ(run("'98'"), DialogResult::Escaped);
    EXPECT_EQ(a, "12");
}

TEST_F(FormTest, MovingBetweenFields) {
    struct Case {
        const char* script;
        const char* a;
        const char* b;
        const char* c;
    };
    const Case cases[] = {
        {"Tab '7' Enter", "12", "74", "56"},
        {"Down Down '7' Enter", "12", "34", "76"},
        {"Shift-Tab '7' Enter", "12", "34", "76"}, // wraps to the last field
        {"Tab Up '7' Enter", "72", "34", "56"},
        {"Right Right '7' Enter", "12", "74", "56"}, // past the end: next field
        {"Tab Left '7' Enter", "17", "34", "56"},    // before the start: previous field's end
        {"End '7' Enter", "17", "34", "56"},
        {"Right Home '7' Enter", "72", "34", "56"},
        {"Del Enter", "2 ", "34", "56"}, // one code: the rest shifts left
        {"Right Backspace Enter", "2 ", "34", "56"},
        {"Ins '7' Enter", "71", "34", "56"},         // insert pushes the rest right
        {"'1' 'x' Enter", "12", "34", "56"},         // refused characters change nothing
        {"Click(6,13) '8' Enter", "12", "34", "86"}, // a click on the third field
    };
    // The buffers are reset for each row because the form writes through pointers into the
    // fixture's strings.
    for (const auto& cs : cases) {
        a = "12";
        b = "34";
        c = "56";
        EXPECT_EQ(run(cs.script), DialogResult::Accepted) << cs.script;
        EXPECT_EQ(a, cs.a) << cs.script;
        EXPECT_EQ(b, cs.b) << cs.script;
        EXPECT_EQ(c, cs.c) << cs.script;
    }
}

TEST_F(FormTest, RefusedCheckSendsTheCursorToTheFieldStart) {
    std::vector<std::string> checked;
    auto check = [&](const std::string& text) {
        checked.push_back(text);
        return text != "99";
    };
    // Typing 99 into the second field is refused when leaving it; the 7 typed ahead is
    // dropped, and the cursor goes back to the field's first character, where 4, typed once
    // the refusal could be seen, overwrites the first 9.
    EXPECT_EQ(run("Tab '99' '7' Pause '4' Enter", check), DialogResult::Accepted);
    EXPECT_EQ(b, "49");
    // The check runs on every attempt to leave or accept: once on the refused "99" and once on the
    // accepted "49".
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[0], "99");
    EXPECT_EQ(checked[1], "49");
    EXPECT_EQ(c, "56");
}

TEST_F(FormTest, ARefusalSaysWhyWhenTheFieldCanTell) {
    // Enter with "99" in the second field is refused, and its message is recorded at #told. The
    // next Enter dismisses the message, '4' overwrites the first 9, and the last Enter accepts.
    backend.push("Tab '99' Enter Pause #told Enter '4' Enter");
    Form form(screen, 0x71, 0x1F);
    form.add_field({0, 1, &a, "##", Conversion::None, EditMode::FromBuffer, {}, {}, 0});
    // Members that are not set keep their defaults.
    FieldDef checked;
    checked.col = 4;
    checked.buffer = &b;
    checked.mask = "##";
    checked.check = [](const std::string& text) { return text != "99"; };
    checked.why_refused = [](const std::string& text) { return text + " is too large"; };
    form.add_field(checked);
    EXPECT_EQ(form.read(), DialogResult::Accepted);
    EXPECT_EQ(b, "49");
    EXPECT_NE(screen_at(backend, "told").text().find("99 is too large"), std::string::npos);
}

TEST_F(FormTest, CheckRunsOnAcceptOnlyForTheCurrentField) {
    int calls = 0;
    auto refuse = [&](const std::string&) {
        ++calls;
        return false;
    };
    // A plain Enter never enters the second field, so its check is not called.
    EXPECT_EQ(run("Enter", refuse), DialogResult::Accepted); // never entered: taken as it stands
    EXPECT_EQ(calls, 0);
    // Both Enters with the second field current call the refusing check, so the form stays open
    // until Esc escapes it.
    EXPECT_EQ(run("Tab Enter Pause Enter Pause Esc", refuse), DialogResult::Escaped);
    EXPECT_EQ(calls, 2);
}

TEST_F(FormTest, DrawsFieldsInTheirAttributesAndPlacesTheCaret) {
    backend.push("#at-tab Tab #at-3 '3' Esc");
    Form form = make();
    form.read();
    // The mark comes before Tab, so the first field at screen column 7 is still the active one.
    const Grid at_tab = screen_at(backend, "at-tab");
    // Inside of the window starts at row 6, column 6.
    EXPECT_EQ(at_tab.at(6, 7).attr, 0x1F);
    EXPECT_EQ(at_tab.at(6, 10).attr, 0x71);
    EXPECT_EQ(at_tab.at(6, 7).ch, '1');
    const Grid at_3 = screen_at(backend, "at-3");
    // After Tab the second field, at column 10, carries the active attribute, and the first is
    // back in the field attribute.
    EXPECT_EQ(at_3.at(6, 10).attr, 0x1F);
    EXPECT_EQ(at_3.at(6, 7).attr, 0x71);
    // After the read every field is in the field attribute again.
    screen.present();
    EXPECT_EQ(backend.attr(6, 7), 0x71);
    EXPECT_EQ(backend.attr(6, 10), 0x71);
}

TEST_F(FormTest, HelpCategoryFollowsTheActiveField) {
    std::vector<int> asked;
    // The F1 handler records the category that is current each time help is asked for.
    screen.set_help(key::F1, [&](Screen&, int cat) { asked.push_back(cat); });
    screen.set_help_category(5);
    run("F1 Tab F1 Tab F1 Enter");
    // Each field's category replaces the screen's category while that field is active. The
    // screen's own category, 5, is back after read().
    EXPECT_EQ(asked, (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(screen.help_category(), 5);
}

TEST_F(FormTest, OnEnterCanSetAnotherFieldsText) {
    backend.push("Tab Enter");
    // on_enter runs when Tab makes the second field current. field_text returns the text
    // blank-padded to the mask width, here 8 cells.
    Form form(screen, 0x70, 0x1F);
    std::string path = "C:\\";
    std::string file = "A.CAT";
    int entered = 0;
    form.add_field({0, 1, &path, "FFFFFFFF", Conversion::Upper, EditMode::FromBuffer, {}, {}, 0});
    form.add_field({1,
                    1,
                    &file,
                    "FFFFFFFFFFFF",
                    Conversion::Upper,
                    EditMode::FromBuffer,
                    {},
                    [&](Form& f) {
                        ++entered;
                        EXPECT_EQ(f.current_field(), 1);
                        EXPECT_EQ(f.field_text(0), "C:\\     ");
                        f.set_field_text(1, "LIB5.CAT");
                        f.set_field_text(0, "C:\\CAT\\");
                    },
                    0});
    // set_field_text marks a field changed and is written back padded: 7 characters plus one blank
    // for the 8-cell path, and 8 plus four blanks for the 12-cell name.
    EXPECT_EQ(form.read(), DialogResult::Accepted);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(form.changed(0));
    EXPECT_EQ(path, "C:\\CAT\\ ");
    EXPECT_EQ(file, "LIB5.CAT    ");
}

TEST_F(FormTest, UpperCaseConversionAndClearOnType) {
    backend.push("'ab' Enter");
    Form form(screen, 0x70, 0x1F);
    std::string name = "XYZW";
    // With ClearOnType the first typed character clears the whole field. The 'U' codes upper-case
    // the letters, and the result is padded to four cells.
    form.add_field({0, 1, &name, "UUUU", Conversion::None, EditMode::ClearOnType, {}, {}, 0});
    EXPECT_EQ(form.read(), DialogResult::Accepted);
    EXPECT_EQ(name, "AB  ");
}

TEST_F(FormTest, PathFieldsScrollOverLongerText) {
    std::string path = "/HOME/USER/A/VERY/LONG/PATH/";
    // End moves the caret past the last character. The field then scrolls so that the tail, plus a
    // blank cell for the caret, fits in its 10 cells.
    backend.push("End #at-end 'X' Enter");
    Form form(screen, 0x70, 0x1F);
    form.add_field({0, 1, &path, "FFFFFFFFFF", Conversion::Upper, EditMode::FromBuffer, {}, {}, 0});
    EXPECT_EQ(form.read(), DialogResult::Accepted);
    EXPECT_EQ(path, "/HOME/USER/A/VERY/LONG/PATH/X"); // nothing cut
    // While at the end, the field showed the text's tail in its 10 cells.
    const Grid shown = screen_at(backend, "at-end");
    // Screen row 6, columns 7 to 16, are the field's cells.
    EXPECT_EQ(shown.row_bytes(6).substr(7, 10), "ONG/PATH/ ");
    // After the read it shows the start again.
    screen.present();
    EXPECT_EQ(backend.screen().row_bytes(6).substr(7, 10), "/HOME/USER");
}

TEST_F(FormTest, TypingPastAScrollingFieldsWidthGrowsTheText) {
    std::string text;
    backend.push("'abcdefghij' Enter");
    Form form(screen, 0x70, 0x1F);
    // Typing goes on past the four cells of a scrolling field and never spills into the next
    // field.
    form.add_field({0, 1, &text, "****", Conversion::None, EditMode::FromBuffer, {}, {}, 0});
    std::string other = "9";
    form.add_field({1, 1, &other, "#", Conversion::None, EditMode::FromBuffer, {}, {}, 0});
    EXPECT_EQ(form.read(), DialogResult::Accepted);
    EXPECT_EQ(text, "abcdefghij");
    EXPECT_EQ(other, "9");
}

TEST_F(FormTest, CtrlEndAndCtrlYDeleteToTheFieldsEnd) {
    // Two Rights put the caret after "/H". Both keys delete from there to the end, and the typed X
    // follows.
    for (const char* script : {"Right Right Ctrl-End 'X' Enter", "Right Right Ctrl-Y 'X' Enter"}) {
        std::string path = "/HOME/USER/A/VERY/LONG/PATH/";
        backend.push(script);
        Form form(screen, 0x70, 0x1F);
        form.add_field(
            {0, 1, &path, "FFFFFFFFFF", Conversion::Upper, EditMode::FromBuffer, {}, {}, 0});
        EXPECT_EQ(form.read(), DialogResult::Accepted) << script;
        EXPECT_EQ(path, "/HX       ") << script; // blank-padded to the field width
    }
    // On a fixed two-digit field, deleting from the second cell leaves a blank in its place.
    backend.push("Right Ctrl-End Enter");
    EXPECT_EQ(make().read(), DialogResult::Accepted);
    EXPECT_EQ(a, "1 ");
}

} // namespace
} // namespace tarv::kit
