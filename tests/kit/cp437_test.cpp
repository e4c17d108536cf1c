/*
 * Checks the CP437 conversions in kit/cp437.hpp in both directions, byte by byte and for whole
 * strings through UTF-8. It also checks the fallback that reduces each byte to a line glyph and a
 * printable ASCII character. The pairs in the tables are expected values, not derived ones.
 */
#include "kit/cp437.hpp"

#include <gtest/gtest.h>

namespace tarv::kit {
namespace {

struct Mapping {
    std::uint8_t byte;
    char32_t unicode;
};

TEST(Cp437, MapsBytesToUnicodeAndBack) {
    // Each pair is checked both ways: byte to code point and code point back to the same byte.
    const Mapping cases[] = {
        {'A', U'A'},    {' ', U' '},    {0x01, 0x263A}, {0x1A, 0x2192}, {0x7F, 0x2302},
        {0x80, 0x00C7}, {0x81, 0x00FC}, {0xB0, 0x2591}, {0xB3, 0x2502}, {0xC4, 0x2500},
        {0xC9, 0x2554}, {0xCD, 0x2550}, {0xDA, 0x250C}, {0xDB, 0x2588}, {0xE1, 0x00DF},
        {0xE3, 0x03C0}, {0xF8, 0x00B0}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437_to_unicode(c.byte), c.unicode) << int(c.byte);
        EXPECT_EQ(unicode_to_cp437(c.unicode), c.byte) << int(c.byte);
    }
}

TEST(Cp437, EveryByteSurvivesTheRoundTrip) {
    // Bytes 1 through 255 must each come back to themselves, so no two of them share a code point.
    // Byte 0 is not part of this loop.
    for (int b = 1; b < 256; ++b) {
        const auto back = unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(b)));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
}

// A code point with no byte in the table gives an empty optional rather than a substitute.
TEST(Cp437, UnicodeWithoutACp437FormHasNone) {
    EXPECT_FALSE(unicode_to_cp437(0x20AC).has_value()); // euro sign
    EXPECT_FALSE(unicode_to_cp437(0x4E2D).has_value());
}

TEST(Cp437, ConvertsWholeTextsBothWays) {
    const std::string cp =
        "\xC9\xCD\xBB Gr\x81\xE1"
        "e";
    // Whole texts go through the same table byte by byte. When a character has no CP437 form,
    // utf8_to_cp437 writes '?' in its place.
    const std::string utf8 = cp437_to_utf8(cp);
    EXPECT_EQ(utf8, "╔═╗ Grüße");
    EXPECT_EQ(utf8_to_cp437(utf8), cp);
    EXPECT_EQ(utf8_to_cp437("a€b"), "a?b");
}

TEST(Cp437, FallbacksDrawBoxesWithLineGlyphsAndAscii) {
    struct Case {
        std::uint8_t byte;
        LineGlyph glyph;
        char ascii;
    };
    // Single-line and double-line bytes fall back to the same glyph, and bytes without a glyph get
    // a plain ASCII look-alike.
    const Case cases[] = {
        {0xDA, LineGlyph::ULCorner, '+'}, {0xC9, LineGlyph::ULCorner, '+'},
        {0xC4, LineGlyph::HLine, '-'},    {0xCD, LineGlyph::HLine, '-'},
        {0xB3, LineGlyph::VLine, '|'},    {0xBA, LineGlyph::VLine, '|'},
        {0xB0, LineGlyph::Board, '#'},    {0xDB, LineGlyph::Block, '#'},
        {0x82, LineGlyph::None, 'e'},     {'x', LineGlyph::None, 'x'},
        {0xFF, LineGlyph::None, ' '},
    };
    for (const auto& c : cases) {
        const Fallback fb = cp437_fallback(c.byte);
        EXPECT_EQ(fb.glyph, c.glyph) << int(c.byte);
        EXPECT_EQ(fb.ascii, c.ascii) << int(c.byte);
    }
    // Every byte, control bytes included, must fall back to a printable ASCII character from 0x20
    // up to 0x7E.
    for (int b = 0; b < 256; ++b) {
        const char a = cp437_fallback(static_cast<std::uint8_t>(b)).ascii;
        EXPECT_TRUE(a >= 0x20 && a < 0x7F) << b;
    }
}

} // namespace
} // namespace tarv::kit
