/*
 * Checks how curses input becomes PC key values: the table of standard curses codes, the extended
 * keys found by terminfo capability name, the fallback escape sequences, and KeyDecoder, which
 * maps codes and characters and reads on after Esc to tell Alt keys, escape sequences and a lone
 * Esc apart. QueueSource plays the terminal. It hands out queued inputs in order and takes
 * pushed-back input at the front, so each case can check both the key decoded and how many inputs
 * the decoder left unread.
 */
#include "kit/curses_keys.hpp"
#include "kit/key_decoder.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <string>

#define NCURSES_NOMACROS
#include <curses.h>

namespace tarv::kit {
namespace {

// Input as a queue; everything queued counts as already typed.
class QueueSource : public RawSource {
public:
    explicit QueueSource(std::initializer_list<RawInput> inputs) : queue_(inputs) {}
    // The int argument is ignored because everything queued counts as already typed, and an empty
    // queue returns a default RawInput at once.
    RawInput read(int) override {
        if (queue_.empty())
            return {};
        const RawInput in = queue_.front();
        queue_.pop_front();
        return in;
    }
    // Pushing to the front makes the next read return this input again, so input the decoder looks
    // at and gives back is counted by left().
    void unread(const RawInput& in) override { queue_.push_front(in); }
    std::size_t left() const { return queue_.size(); }

private:
    std::deque<RawInput> queue_;
};

RawInput ch(int c) {
    return {RawInput::Kind::Char, c};
}
RawInput code(int c) {
    return {RawInput::Kind::Code, c};
}

TEST(CursesKeys, StandardCodesGiveThePcKeys) {
    // at() throws for a code missing from the table, which fails the test instead of comparing
    // against a default Key.
    std::map<int, Key> table(standard_curses_keys().begin(), standard_curses_keys().end());
    const std::pair<int, Key> cases[] = {
        {KEY_F(1), key::F1},       {KEY_F(10), key::F10},
        {KEY_PPAGE, key::PgUp},    {KEY_NPAGE, key::PgDn},
        {KEY_HOME, key::Home},     {KEY_END, key::End},
        {KEY_UP, key::Up},         {KEY_DOWN, key::Down},
        {KEY_LEFT, key::Left},     {KEY_RIGHT, key::Right},
        {KEY_DC, key::Del},        {KEY_IC, key::Ins},
        {KEY_BTAB, key::ShiftTab}, {KEY_BACKSPACE, key::Backspace},
        {KEY_ENTER, key::Enter},
    };
    for (const auto& [c, k] : cases)
        EXPECT_EQ(table.at(c), k) << c;
    // Private key codes start above KEY_MAX, so they can never collide with a code curses itself
    // reports.
    EXPECT_GT(kFirstPrivateKeyCode, KEY_MAX);
}

TEST(CursesKeys, ExtendedKeysAreKnownByTerminfoName) {
    std::map<std::string, Key> names;
    for (std::size_t i = 0; i < kExtendedKeyNameCount; ++i)
        names[kExtendedKeyNames[i].name] = kExtendedKeyNames[i].key;
    EXPECT_EQ(names.at("kPRV5"), key::CtrlPgUp);
    EXPECT_EQ(names.at("kNXT5"), key::CtrlPgDn);
    EXPECT_EQ(names.at("kHOM5"), key::CtrlHome);
    EXPECT_EQ(names.at("kEND5"), key::CtrlEnd);
}

TEST(CursesKeys, FallbackSequencesCoverWhatTerminalsLeaveUndecoded) {
    std::map<std::string, Key> seqs;
    for (std::size_t i = 0; i < kFallbackSequenceCount; ++i)
        seqs[std::string(kFallbackSequences[i].bytes)] = kFallbackSequences[i].key;
    EXPECT_EQ(seqs.at("\033[1~"), key::Home);
    EXPECT_EQ(seqs.at("\033[4~"), key::End);
    EXPECT_EQ(seqs.at("\033[H"), key::Home);
    EXPECT_EQ(seqs.at("\033[F"), key::End);
    EXPECT_EQ(seqs.at("\033OH"), key::Home);
    EXPECT_EQ(seqs.at("\033OF"), key::End);
    EXPECT_EQ(seqs.at("\033[7~"), key::Home);
    EXPECT_EQ(seqs.at("\033[8~"), key::End);
    EXPECT_EQ(seqs.at("\033[5;5~"), key::CtrlPgUp);
    EXPECT_EQ(seqs.at("\033[6;5~"), key::CtrlPgDn);
    // The terminal's own prefixes must never become keys.
    EXPECT_EQ(seqs.count("\033O"), 0u);
    EXPECT_EQ(seqs.count("\033["), 0u);
    // An upper-case O after Esc starts an SS3 sequence, so it must not be read as an Alt character
    // either.
    EXPECT_EQ(kAltCharacters.find('O'), std::string_view::npos);
}

TEST(KeyDecoder, MapsCodesThroughItsTable) {
    KeyDecoder d;
    d.map_code(KEY_PPAGE, key::PgUp);
    d.map_code(kFirstPrivateKeyCode, alt_key('o'));
    EXPECT_EQ(d.key_for_code(KEY_PPAGE), key::PgUp);
    EXPECT_EQ(d.key_for_code(kFirstPrivateKeyCode), 0x1800);
    // A code with no mapping gives an empty optional rather than a key.
    EXPECT_FALSE(d.key_for_code(KEY_NPAGE).has_value());
}

TEST(KeyDecoder, DecodesCharactersEscAndAlt) {
    KeyDecoder d;
    d.map_code(KEY_UP, key::Up);
    d.map_code(KEY_BACKSPACE, key::Backspace);
    struct Case {
        const char* what;
        int first;
        std::initializer_list<RawInput> rest;
        std::optional<Key> key;
        std::size_t left;
    };
    // left is how many queued inputs remain after decoding. For "unknown CSI dropped", Esc [ 2 0 0
    // ~ is read through its final '~' and discarded, leaving only 'z', so left is 1. For Esc
    // followed by '.' or by another Esc, the second input is pushed back and Esc alone is
    // returned.
    const Case cases[] = {
        {"letter", 'a', {}, char_key('a'), 0},
        {"Ctrl-S", 0x13, {}, 0x1F13, 0},
        {"Enter", 13, {}, key::Enter, 0},
        {"DEL as backspace", 127, {}, key::Backspace, 0},
        {"unicode u-umlaut", 0x00FC, {}, char_key(0x81), 0},
        {"unicode without cp437", 0x20AC, {}, std::nullopt, 0},
        {"lone Esc", 27, {}, key::Esc, 0},
        {"Alt-o", 27, {ch('o')}, 0x1800, 0},
        {"Alt-X upper case", 27, {ch('X')}, 0x2D00, 0},
        {"Alt-digit", 27, {ch('1')}, 0x7800, 0},
        {"unknown CSI dropped",
         27,
         {ch('['), ch('2'), ch('0'), ch('0'), ch('~'), ch('z')},
         std::nullopt,
         1},
        {"unknown SS3 dropped", 27, {ch('O'), ch('x'), ch('z')}, std::nullopt, 1},
        {"Esc then punctuation", 27, {ch('.')}, key::Esc, 1},
        {"Esc Esc", 27, {ch(27)}, key::Esc, 1},
        {"Alt with an arrow", 27, {code(KEY_UP)}, key::Up, 0},
        // Alt-Backspace as terminals send it: Esc and DEL, Esc and Ctrl-H, or Esc and the
        // Backspace key code where the terminal description names DEL as that key.
        {"Alt-Backspace as Esc DEL", 27, {ch(127)}, key::AltBackspace, 0},
        {"Alt-Backspace as Esc Ctrl-H", 27, {ch(8)}, key::AltBackspace, 0},
        {"Alt-Backspace as Esc and the key code", 27, {code(KEY_BACKSPACE)}, key::AltBackspace, 0},
        {"Backspace alone", 8, {}, key::Backspace, 0},
    };
    // Each case gets a fresh source, so input left over from one case cannot feed the next.
    for (const auto& c : cases) {
        QueueSource source(c.rest);
        EXPECT_EQ(d.decode_char(c.first, source), c.key) << c.what;
        EXPECT_EQ(source.left(), c.left) << c.what;
    }
}

// A program that takes Ctrl-C for Esc has the back end map the character; others read it as
// Ctrl-C. Only that character changes.
TEST(KeyDecoder, CharactersMappedOnPurposeGiveTheirKey) {
    KeyDecoder plain;
    KeyDecoder esc;
    esc.map_char(3, key::Esc);
    QueueSource none({});
    // Without map_char, character 3 decodes as Ctrl-C.
    EXPECT_EQ(plain.decode_char(3, none), ctrl_key('c'));
    EXPECT_EQ(esc.decode_char(3, none), key::Esc);
    // Mapping character 3 leaves other control characters as they were: Ctrl-S still gives 0x1F13.
    EXPECT_EQ(esc.decode_char(0x13, none), 0x1F13);
    EXPECT_EQ(esc.decode_char('c', none), char_key('c'));
}

} // namespace
} // namespace tarv::kit
