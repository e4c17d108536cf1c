#include "kit/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace tarv::kit {
namespace {

// ASCII stand-ins for 0x00-0x1F and 0x80-0xFF.
constexpr char kLowAscii[33] = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
constexpr char kHighAscii[129] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###|++++++|+++++"
    "++++-++++++++-++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2# ";

// The sizes count each string's closing NUL, so this ensures 32 and 128 usable characters, one for
// each byte cp437_fallback looks up there.
static_assert(sizeof(kLowAscii) == 33 && sizeof(kHighAscii) == 129);

struct GlyphOf {
    std::uint8_t byte;
    LineGlyph glyph;
};

// Several bytes can share a glyph; a byte not listed here gets LineGlyph::None.
constexpr GlyphOf kGlyphs[] = {
    {0xB3, LineGlyph::VLine},     {0xBA, LineGlyph::VLine},        {0xC4, LineGlyph::HLine},
    {0xCD, LineGlyph::HLine},     {0xDA, LineGlyph::ULCorner},     {0xC9, LineGlyph::ULCorner},
    {0xD5, LineGlyph::ULCorner},  {0xD6, LineGlyph::ULCorner},     {0xBF, LineGlyph::URCorner},
    {0xBB, LineGlyph::URCorner},  {0xB8, LineGlyph::URCorner},     {0xB7, LineGlyph::URCorner},
    {0xC0, LineGlyph::LLCorner},  {0xC8, LineGlyph::LLCorner},     {0xD4, LineGlyph::LLCorner},
    {0xD3, LineGlyph::LLCorner},  {0xD9, LineGlyph::LRCorner},     {0xBC, LineGlyph::LRCorner},
    {0xBE, LineGlyph::LRCorner},  {0xBD, LineGlyph::LRCorner},     {0xC3, LineGlyph::LTee},
    {0xCC, LineGlyph::LTee},      {0xC6, LineGlyph::LTee},         {0xC7, LineGlyph::LTee},
    {0xB4, LineGlyph::RTee},      {0xB9, LineGlyph::RTee},         {0xB5, LineGlyph::RTee},
    {0xB6, LineGlyph::RTee},      {0xC2, LineGlyph::TTee},         {0xCB, LineGlyph::TTee},
    {0xD1, LineGlyph::TTee},      {0xD2, LineGlyph::TTee},         {0xC1, LineGlyph::BTee},
    {0xCA, LineGlyph::BTee},      {0xCF, LineGlyph::BTee},         {0xD0, LineGlyph::BTee},
    {0xC5, LineGlyph::Plus},      {0xCE, LineGlyph::Plus},         {0xD8, LineGlyph::Plus},
    {0xD7, LineGlyph::Plus},      {0xB0, LineGlyph::Board},        {0xB1, LineGlyph::Board},
    {0xB2, LineGlyph::Board},     {0xDB, LineGlyph::Block},        {0xDC, LineGlyph::Block},
    {0xDD, LineGlyph::Block},     {0xDE, LineGlyph::Block},        {0xDF, LineGlyph::Block},
    {0xFE, LineGlyph::Block},     {0x07, LineGlyph::Bullet},       {0xF9, LineGlyph::Bullet},
    {0x04, LineGlyph::Diamond},   {0xF8, LineGlyph::Degree},       {0xF1, LineGlyph::PlusMinus},
    {0xF3, LineGlyph::LessEqual}, {0xF2, LineGlyph::GreaterEqual}, {0xE3, LineGlyph::Pi},
    {0x9C, LineGlyph::Sterling},  {0x18, LineGlyph::UArrow},       {0x1E, LineGlyph::UArrow},
    {0x19, LineGlyph::DArrow},    {0x1F, LineGlyph::DArrow},       {0x1B, LineGlyph::LArrow},
    {0x11, LineGlyph::LArrow},    {0x1A, LineGlyph::RArrow},       {0x10, LineGlyph::RArrow},
};

using ReverseTable = std::array<std::pair<char32_t, std::uint8_t>, 256 + 2>;

// Pairs each byte with its Unicode code point, adds two look-alike code points, and sorts by code
// point so unicode_to_cp437 can binary search.
ReverseTable build_reverse() {
    ReverseTable table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = {cp437_to_unicode(static_cast<std::uint8_t>(b)),
                                              static_cast<std::uint8_t>(b)};
    // Byte 0 is paired with code point 0, whatever cp437_to_unicode gives for it.
    table[0] = {0x0000, 0x00};
    // Common look-alikes typed for the same characters.
    table[256] = {0x03B2, 0xE1}; // Greek beta for the sharp s
    table[257] = {0x2205, 0xED}; // empty set for phi
    // Pairs compare by code point and then by byte, so where a code point repeats, its smallest
    // byte comes first.
    std::stable_sort(table.begin(), table.end());
    return table;
}

} // namespace

std::optional<std::uint8_t> unicode_to_cp437(char32_t ch) {
    // Printable ASCII is its own byte and never reaches the table.
    if (ch >= 0x20 && ch < 0x7F)
        return static_cast<std::uint8_t>(ch);
    // Built once, by the first call that gets past the ASCII check.
    static const ReverseTable table = build_reverse();
    // Searching with byte 0 lands on the first pair with this code point, so a code point listed
    // for several bytes gives the smallest of them.
    const auto it =
        std::lower_bound(table.begin(), table.end(), std::pair<char32_t, std::uint8_t>{ch, 0});
    if (it != table.end() && it->first == ch)
        return it->second;
    return std::nullopt;
}

Fallback cp437_fallback(std::uint8_t byte) {
    LineGlyph glyph = LineGlyph::None;
    // The whole table is scanned; were a byte listed twice, the last row would win.
    for (const auto& g : kGlyphs)
        if (g.byte == byte)
            glyph = g.glyph;
    char ascii = ' ';
    // Bytes 0x20 to 0x7E stand for themselves; below that kLowAscii is indexed by the byte, above
    // 0x7F kHighAscii by the byte less 0x80, so 0x85 reads kHighAscii[5].
    if (byte < 0x20)
        ascii = kLowAscii[byte];
    else if (byte == 0x7F)
        ascii = '^';
    else if (byte < 0x80)
        ascii = static_cast<char>(byte);
    else
        ascii = kHighAscii[byte - 0x80];
    return {glyph, ascii};
}

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Example: "é" is C3 A9; lead 0xC3 gives extra 1 and ch 0x03, then A9 adds its low six
        // bits 0x29, so ch = 0xC0 | 0x29 = 0xE9.
        const auto lead = static_cast<std::uint8_t>(text[i]);
        int extra = 0;
        // A lead byte below 0xC0, ASCII or a stray continuation byte, stands as a code point by
        // itself.
        char32_t ch = lead;
        if (lead >= 0xF0) {
            extra = 3;
            ch = lead & 0x07u;
        } else if (lead >= 0xE0) {
            extra = 2;
            ch = lead & 0x0Fu;
        } else if (lead >= 0xC0) {
            extra = 1;
            ch = lead & 0x1Fu;
        }
        ++i;
        // Only the low six bits of each following byte are used, without looking at its top bits;
        // at the end of text a cut-off sequence keeps the bits read so far.
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            ch = (ch << 6) | (static_cast<std::uint8_t>(text[i]) & 0x3Fu);
        const auto byte = unicode_to_cp437(ch);
        // Each decoded character gives exactly one output byte.
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

} // namespace tarv::kit
