/*
 * Checks the PC key values: key_from_name turns names into 16-bit keys with a scan code in the
 * high byte and a character, or zero, in the low byte, and char_key attaches scan codes to
 * characters. parse_key_script reads a line of key names, quoted text, raw numbers, clicks,
 * resizes and #marks into steps and marks, and rejects what it cannot read with a message naming
 * the offending token.
 */
#include "kit/key_script.hpp"
#include "kit/keys.hpp"

#include <gtest/gtest.h>

namespace tarv::kit {
namespace {

TEST(Keys, NamesGiveThePcKeyValues) {
    struct Case {
        const char* name;
        Key key;
    };
    // Alt keys keep only the scan code, and the case of an Alt letter does not matter: Alt-x and
    // Alt-X both give 0x2D00. Ctrl-a keeps the scan code of A with control character 1 beneath it.
    const Case cases[] = {
        {"F1", 0x3B00},
        {"F10", 0x4400},
        {"F12", 0x8600},
        {"PgUp", 0x4900},
        {"PgDn", 0x5100},
        {"Home", 0x4700},
        {"End", 0x4F00},
        {"Ctrl-PgUp", 0x8400},
        {"Ctrl-PgDn", 0x7600},
        {"Alt-O", 0x1800},
        {"Alt-x", 0x2D00},
        {"Alt-S", 0x1F00},
        {"Alt-P", 0x1900},
        {"Alt-U", 0x1600},
        {"Alt-1", 0x7800},
        {"Alt-0", 0x8100},
        {"Ctrl-S", 0x1F13},
        {"Ctrl-a", 0x1E01},
        {"Esc", 0x011B},
        {"Enter", 0x1C0D},
        {"Tab", 0x0F09},
        {"Shift-Tab", 0x0F00},
        {"Backspace", 0x0E08},
        {"Del", 0x5300},
        {"Alt-Backspace", 0x0E00},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
    // Names outside the table give an empty optional: F13, Alt with punctuation, and unknown
    // words.
    EXPECT_FALSE(key_from_name("F13").has_value());
    EXPECT_FALSE(key_from_name("Alt-!").has_value());
    EXPECT_FALSE(key_from_name("Nothing").has_value());
}

TEST(Keys, CharactersCarryTheirScanCodes) {
    // 'a' and 'A' share scan code 0x1E and differ only in the low byte.
    EXPECT_EQ(char_key('a'), 0x1E61);
    EXPECT_EQ(char_key('A'), 0x1E41);
    EXPECT_EQ(char_key('1'), 0x0231);
    EXPECT_EQ(char_key(' '), 0x3920);
    EXPECT_EQ(char_key(0x13), 0x1F13); // Ctrl-S
    // DEL, CR and Esc give the named keys rather than a plain character value.
    EXPECT_EQ(char_key(127), key::Backspace);
    EXPECT_EQ(char_key(13), key::Enter);
    EXPECT_EQ(char_key(27), key::Esc);
    // A character above ASCII, such as 0x81, gets scan code zero.
    EXPECT_EQ(char_key(0x81), 0x0081);
}

TEST(KeyScript, ReadsNamesTextClicksAndSizes) {
    KeyScript script;
    std::string error;
    // The quoted 'ab\'c' types four keys, a, b, ' and c, because the backslash keeps the inner
    // quote as text. With the other tokens that makes 12 steps. 0x3B00 is taken as a raw key
    // value, which is F1.
    ASSERT_TRUE(parse_key_script(
        "Alt-O Down Enter 'ab\\'c' Esc y 0x3B00 Click(3,10) Resize(30,100)", script, error))
        << error;
    const auto& steps = script.steps;
    ASSERT_EQ(steps.size(), 12u);
    EXPECT_TRUE(steps[0].event.is_key(0x1800));
    EXPECT_TRUE(steps[1].event.is_key(key::Down));
    EXPECT_TRUE(steps[2].event.is_key(key::Enter));
    EXPECT_TRUE(steps[3].event.is_key(char_key('a')));
    EXPECT_TRUE(steps[5].event.is_key(char_key('\'')));
    EXPECT_TRUE(steps[6].event.is_key(char_key('c')));
    EXPECT_TRUE(steps[7].event.is_key(key::Esc));
    EXPECT_TRUE(steps[8].event.is_key(char_key('y')));
    EXPECT_TRUE(steps[9].event.is_key(key::F1));
    EXPECT_EQ(steps[10].event.type, Event::Type::Click);
    EXPECT_EQ(steps[10].event.row, 3);
    EXPECT_EQ(steps[10].event.col, 10);
    EXPECT_EQ(steps[11].event.type, Event::Type::Resize);
    // A resize keeps its size on the step, not on the event.
    EXPECT_EQ(steps[11].rows, 30);
    EXPECT_EQ(steps[11].cols, 100);
    EXPECT_TRUE(script.marks.empty());
}

TEST(KeyScript, MarksNameTheStepAfterThemAndCostNoKey) {
    KeyScript script;
    std::string error;
    ASSERT_TRUE(parse_key_script("#start Alt-O 'a#b' #typed # Enter #after-hash_2 Click(1,1)",
                                 script, error))
        << error;
    ASSERT_EQ(script.steps.size(), 7u);
    EXPECT_TRUE(script.steps[2].event.is_key(char_key('#'))); // inside quotes: typed text
    EXPECT_TRUE(script.steps[4].event.is_key(char_key('#'))); // alone: the key #
    // A mark names the index of the next step, that is, the number of steps before it: #typed
    // follows five steps, so it names step 4.
    ASSERT_EQ(script.marks.size(), 3u);
    EXPECT_EQ(script.marks[0].name, "start");
    EXPECT_EQ(script.marks[0].step, 0u);
    EXPECT_EQ(script.marks[1].name, "typed");
    EXPECT_EQ(script.marks[1].step, 4u);
    EXPECT_EQ(script.marks[2].name, "after-hash_2");
    EXPECT_EQ(script.marks[2].step, 6u);
}

TEST(KeyScript, RefusesWhatItCannotRead) {
    struct Case {
        const char* script;
        const char* named; // what the message must name
    };
    // A mark name may not contain '!', may not repeat, and must have a step after it. "##" is
    // neither a key nor a valid mark.
    const Case cases[] = {
        {"Enter Bogus", "Bogus"},
        {"'open", "quote"},
        {"Click(1)", "Click(1)"},
        {"#a Enter #b! Esc", "#b!"},
        {"#same Enter #same Esc", "#same"},
        {"Enter #end", "#end"}, // a mark with no key after it names no screen
        {"##", "##"},
    };
    for (const auto& c : cases) {
        KeyScript script;
        std::string error;
        EXPECT_FALSE(parse_key_script(c.script, script, error)) << c.script;
        // The message must quote the token at fault so a script writer can find it.
        EXPECT_NE(error.find(c.named), std::string::npos) << c.script << ": " << error;
    }
}

} // namespace
} // namespace tarv::kit

namespace tarv::kit {
// The hot keys the programs name are the PC values, known when the program is compiled.
static_assert(alt_key('o') == 0x1800 && alt_key('X') == 0x2D00 && alt_key('u') == 0x1600);
// ctrl_key accepts either case: 'Y' gives Ctrl-Y, 0x1519.
static_assert(ctrl_key('s') == 0x1F13 && ctrl_key('Y') == 0x1519);
// key_letter returns the upper-case letter, even for a key made from 't'.
static_assert(char_key('T') == 0x1454 && key_letter(char_key('t')) == 'T');
} // namespace tarv::kit
