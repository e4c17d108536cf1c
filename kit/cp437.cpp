#include "kit/cp437.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace tarv::kit {
namespace {

// 0x00-0x1F: the IBM glyphs for the control codes (0x00 shows as a blank).
constexpr char32_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// 0x80-0xFF.
constexpr char32_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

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

static_assert(sizeof(kLowAscii) == 33 && sizeof(kHighAscii) == 129);

struct GlyphOf {
    std::uint8_t byte;
    LineGlyph glyph;
};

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

ReverseTable build_reverse() {
    ReverseTable table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<std::size_t>(b)] = {cp437_to_unicode(static_cast<std::uint8_t>(b)),
                                              static_cast<std::uint8_t>(b)};
    table[0] = {0x0000, 0x00};
    // Common look-alikes typed for the same characters.
    table[256] = {0x03B2, 0xE1}; // Greek beta for the sharp s
    table[257] = {0x2205, 0xED}; // empty set for phi
    std::stable_sort(table.begin(), table.end());
    return table;
}

} // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
    if (byte < 0x20)
        return kLow[byte];
    if (byte == 0x7F)
        return 0x2302;
    if (byte < 0x80)
        return byte;
    return kHigh[byte - 0x80];
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t ch) {
    if (ch >= 0x20 && ch < 0x7F)
        return static_cast<std::uint8_t>(ch);
    static const ReverseTable table = build_reverse();
    const auto it =
        std::lower_bound(table.begin(), table.end(), std::pair<char32_t, std::uint8_t>{ch, 0});
    if (it != table.end() && it->first == ch)
        return it->second;
    return std::nullopt;
}

Fallback cp437_fallback(std::uint8_t byte) {
    LineGlyph glyph = LineGlyph::None;
    for (const auto& g : kGlyphs)
        if (g.byte == byte)
            glyph = g.glyph;
    char ascii = ' ';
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

void append_utf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

std::string cp437_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
    return out;
}

std::string utf8_to_cp437(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        int extra = 0;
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
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            ch = (ch << 6) | (static_cast<std::uint8_t>(text[i]) & 0x3Fu);
        const auto byte = unicode_to_cp437(ch);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

} // namespace tarv::kit
