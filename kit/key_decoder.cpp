/*
 * Maps characters and key codes read from a RawSource to PC Key values. Key codes go through
 * codes_, which map_code fills. Characters go first through chars_, then through char_key for
 * ASCII, then through CP437 conversion. After an Esc, the decoder reads whatever input is already
 * waiting, without a timeout, and that input decides between Esc, an Alt key, Alt-Backspace or a
 * dropped sequence; an input that fits none of these is given back with unread. The two tables are
 * data for the back end, which defines sequences and capabilities from them.
 */
#include "kit/key_decoder.hpp"

#include "kit/cp437.hpp"

namespace tarv::kit {

const KeySequence kFallbackSequences[] = {
    {"\033[1~", key::Home},       {"\033[4~", key::End},        {"\033[H", key::Home},
    {"\033[F", key::End},         {"\033OH", key::Home},        {"\033OF", key::End},
    {"\033[7~", key::Home},       {"\033[8~", key::End},        {"\033[5;5~", key::CtrlPgUp},
    {"\033[6;5~", key::CtrlPgDn}, {"\033[1;5H", key::CtrlHome}, {"\033[1;5F", key::CtrlEnd},
    {"\033[Z", key::ShiftTab},    {"\033OP", key::F1},          {"\033OQ", 0x3C00},
    {"\033OR", 0x3D00},           {"\033OS", 0x3E00},           {"\033[11~", key::F1},
    {"\033[12~", 0x3C00},         {"\033[13~", 0x3D00},         {"\033[14~", 0x3E00},
};
// The count is exported separately because the header declares the array without a size, so other
// files cannot take std::size of it.
const std::size_t kFallbackSequenceCount = std::size(kFallbackSequences);

const NamedCapability kExtendedKeyNames[] = {
    {"kPRV5", key::CtrlPgUp}, {"kNXT5", key::CtrlPgDn}, {"kHOM5", key::CtrlHome},
    {"kEND5", key::CtrlEnd},  {"kLFT5", key::CtrlLeft}, {"kRIT5", key::CtrlRight},
    {"kUP5", key::CtrlUp},    {"kDN5", key::CtrlDown},
};
const std::size_t kExtendedKeyNameCount = std::size(kExtendedKeyNames);

// Nothing for an unmapped code; after an Esc, decode_char turns that case into a plain Esc.
std::optional<Key> KeyDecoder::key_for_code(int code) const {
    const auto it = codes_.find(code);
    if (it == codes_.end())
        return std::nullopt;
    return it->second;
}

namespace {

bool is_alt_character(int ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

// Reads and drops the rest of a control sequence: parameter and intermediate bytes up to the
// final byte (0x40-0x7E).
void drop_sequence(RawSource& source) {
    // At most 32 reads, so an endless run of parameter bytes cannot hold the loop. It also stops
    // on no input or on a non-character input, and that input is dropped with the rest.
    for (int i = 0; i < 32; ++i) {
        const RawInput in = source.read(0);
        if (in.kind != RawInput::Kind::Char)
            return;
        if (in.value >= 0x40 && in.value <= 0x7E)
            return;
    }
}

} // namespace

std::optional<Key> KeyDecoder::decode_char(int ch, RawSource& source) const {
    if (ch == 27) {
        // Timeout 0 takes only input already queued, so a lone Esc press is not held back waiting
        // for more.
        const RawInput next = source.read(0);
        if (next.kind == RawInput::Kind::None)
            return key::Esc;
        if (next.kind == RawInput::Kind::Code) {
            // Alt with an extended key: the key itself, but for Backspace, which has an Alt key
            // of its own.
            if (const auto k = key_for_code(next.value))
                return *k == key::Backspace ? key::AltBackspace : *k;
            return key::Esc;
        }
        if (next.value == 127 || next.value == 8)
            return key::AltBackspace;
        // 'O' is left out here because it may begin a terminal sequence; it is handled below.
        if (is_alt_character(next.value) && next.value != 'O')
            return alt_key(static_cast<char>(next.value));
        if (next.value == '[') {
            drop_sequence(source);
            return std::nullopt;
        }
        if (next.value == 'O') {
            // Esc 'O' with nothing after it is Alt-O; with anything after it, that input is taken
            // as the sequence's last byte and all of it is dropped.
            const RawInput last = source.read(0);
            if (last.kind == RawInput::Kind::None)
                return alt_key('O');
            return std::nullopt;
        }
        // Any other character is returned to the source, so it is decoded as its own key after
        // this Esc.
        source.unread(next);
        return key::Esc;
    }
    if (ch <= 0)
        return std::nullopt;
    // chars_ comes before char_key, so map_char(3, key::Esc) makes character 3 give Esc instead of
    // its Ctrl key.
    if (const auto it = chars_.find(ch); it != chars_.end())
        return it->second;
    // Below 0x80 the value is already the byte; above it, the Unicode value must convert back to
    // one CP437 byte or the input is dropped.
    if (ch < 0x80)
        return char_key(static_cast<std::uint8_t>(ch));
    if (const auto byte = unicode_to_cp437(static_cast<char32_t>(ch)))
        return char_key(*byte);
    return std::nullopt;
}

} // namespace tarv::kit
