#pragma once
// Turning terminal input into PC key values. The terminal back end reads characters and curses
// key codes; this decoder maps them, without knowing curses itself, so it can be tested alone.
//
// - A key code (function keys, arrows, keys defined from terminfo names and the fall-back
//   sequences below) maps through a table filled by the back end.
// - A character maps to its PC key (char_key), after Unicode is turned back into CP437; a
//   character without a CP437 form is dropped. A character the back end maps on purpose (Ctrl-C
//   read as Esc) gives that key instead.
// - Esc followed at once by a letter or digit is Alt with it; followed by '[' or 'O' it is the
//   rest of a sequence the terminal description did not know, and the whole sequence is dropped;
//   followed by Backspace (DEL, Ctrl-H or the Backspace key code) it is Alt-Backspace; alone it
//   is Esc.

#include "kit/keys.hpp"

#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace tarv::kit {

struct RawInput {
    enum class Kind { None, Char, Code };
    Kind kind = Kind::None;
    int value = 0; // a Unicode character, or a curses key code
};

class RawSource {
public:
    virtual ~RawSource() = default;
    // The next input, waiting up to timeout_ms (0: only what is already there).
    virtual RawInput read(int timeout_ms) = 0;
    // Gives an input back, to be read next.
    virtual void unread(const RawInput& input) = 0;
};

// Sequences of extended keys that terminal descriptions often lack, and their keys. The back end
// defines each one the terminal description does not already know.
struct KeySequence {
    std::string_view bytes;
    Key key;
};
extern const KeySequence kFallbackSequences[];
extern const std::size_t kFallbackSequenceCount;

// Extended keys known by terminfo capability name; looked up by name because their key codes
// differ between terminal types.
struct NamedCapability {
    const char* name;
    Key key;
};
extern const NamedCapability kExtendedKeyNames[];
extern const std::size_t kExtendedKeyNameCount;

// The characters that Alt is defined for as one key ("\033" followed by the character). Upper
// case letters are left out: "\033O" starts the terminal's own sequences.
constexpr std::string_view kAltCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";

class KeyDecoder {
public:
    void map_code(int code, Key key) { codes_[code] = key; }
    // A character read as another key than its own (Ctrl-C, character 3, read as Esc).
    void map_char(int ch, Key key) { chars_[ch] = key; }
    bool has_code(int code) const { return codes_.count(code) != 0; }
    std::optional<Key> key_for_code(int code) const;
    // Decodes a character already read; may read further characters (without waiting) from the
    // source. Nothing when the input is to be dropped.
    std::optional<Key> decode_char(int ch, RawSource& source) const;

private:
    std::unordered_map<int, Key> codes_;
    std::unordered_map<int, Key> chars_;
};

} // namespace tarv::kit
