#include "kit/monochrome.hpp"

#include "kit/attributes.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tarv::kit {
namespace {

TEST(Monochrome, AttributesMapToReverseBoldAndUnderline) {
    struct Case {
        std::uint8_t attr;
        MonoStyle style; // reverse, bold, underline
    };
    const Case cases[] = {
        {0x07, {false, false, false}},                                // the plain screen
        {0x0F, {false, true, false}},  {0x01, {false, false, true}},  // blue on black
        {0x09, {false, true, true}},   {0x04, {false, false, false}}, // red on black stays plain
        {0x70, {true, false, false}},                                 // menu text
        {0x74, {true, false, true}}, // its hot letters and window titles, apart from the text
        {0x75, {true, false, true}},   {0x71, {true, false, false}}, // menu borders
        {0x4F, {true, true, false}},                                 // selection bar, error box
        {0x4E, {true, true, false}},   {0x1F, {true, true, false}},  // background window
        {0x1E, {true, true, false}},                                 // entry pages
        {0x17, {true, false, false}},                                // status line
        {0x30, {true, false, false}},                                // help text
        {0x3E, {true, true, false}},                                 // its cross-references
        {0xF0, {true, false, false}}, // the blink/bright-background bit plays no part
    };
    for (const auto& c : cases) {
        const std::string name = "attribute " + std::to_string(c.attr);
        const MonoStyle got = monochrome_style(c.attr);
        EXPECT_EQ(got.reverse, c.style.reverse) << name;
        EXPECT_EQ(got.bold, c.style.bold) << name;
        EXPECT_EQ(got.underline, c.style.underline) << name;
    }
}

// A search hit on an entry page shows in reverse video, and not as the page's text around it.
TEST(Monochrome, SearchHitsStandApartFromThePage) {
    const MonoStyle hit = monochrome_style(attribute::SearchHit);
    const MonoStyle page = monochrome_style(attribute::EntryView);
    EXPECT_TRUE(hit.reverse);
    EXPECT_TRUE(hit.bold != page.bold || hit.underline != page.underline);
}

} // namespace
} // namespace tarv::kit
