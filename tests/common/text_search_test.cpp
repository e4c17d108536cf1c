#include "common/text_search.hpp"

#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common/text.hpp"

namespace tarv {
namespace {

std::string upper_copy(std::string_view text) {
    std::string out(text.size() + 2, '#');
    char* end = copy_upper(text, out.data() + 1);
    EXPECT_EQ(end, out.data() + 1 + text.size());
    EXPECT_EQ(out.front(), '#');
    EXPECT_EQ(out.back(), '#') << "written past the copy";
    return out.substr(1, text.size());
}

TEST(CopyUpper, TurnsOnlyAToZ) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"a", "A"},
        {"`az{@AZ[", "`AZ{@AZ["},
        {"short, 15 bytes", "SHORT, 15 BYTES"},
        {"exactly sixteen!", "EXACTLY SIXTEEN!"},
        {"seventeen bytes x", "SEVENTEEN BYTES X"},
        {"\xe9\xe0\xff\x80\xc0 caf\xe9 \xfa", "\xe9\xe0\xff\x80\xc0 CAF\xe9 \xfa"},
        {"the edges of a-z in blocks: `az{@AZ[ `az{@AZ[",
         "THE EDGES OF A-Z IN BLOCKS: `AZ{@AZ[ `AZ{@AZ["},
        {"Mixed Case Text Spanning Two Blocks And A Bit",
         "MIXED CASE TEXT SPANNING TWO BLOCKS AND A BIT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(upper_copy(c.text), c.expected) << c.text;
}

TEST(FindText, AnswersAsTheStandardFind) {
    struct Case {
        std::string text;
        std::string needle;
    };
    const std::string long_text =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789";
    const Case cases[] = {
        {"", ""},
        {"", "A"},
        {"A", ""},
        {"AB", "ABC"},
        {"XAX", "A"},
        {"XAB", "AB"},
        {long_text, "Z 0"},                            // where the blocks end
        {long_text, "0123456789"},                     // at the very end
        {long_text, long_text},                        // the whole text
        {long_text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0"},   // first and last bytes hold early
        {"TATATATATATATATATATATATATATATATA", "TATAE"}, // many false candidates
        {"TEXT THAT IS NOWHERE TEXT THAT IS NOWHER", "NOWHERE TEXT"},
        {"\xc9T\xc9 \xe9t\xe9 \xc9T\xc9", "\xe9T\xe9"}, // bytes above 0x7F compared as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_text(c.text, c.needle), std::string_view(c.text).find(c.needle))
            << '"' << c.needle << "\" in \"" << c.text << '"';
}

// Random texts over a small alphabet (so that partial matches abound) against the plain way:
// upper-casing by to_upper, then std::string_view::find.
TEST(FindText, RandomTextsAgreeWithThePlainWay) {
    std::mt19937 random(20240611);
    const std::string alphabet = "aAbBtTzZ` {\xe9\xc9";
    const auto pick = [&](std::size_t size) {
        std::string text(size, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        return text;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::string text = pick(random() % 90);
        const std::string upper_text = upper(text);
        ASSERT_EQ(upper_copy(text), upper_text) << text;
        std::string needle;
        if (!upper_text.empty() && random() % 2 == 0) {
            // A piece of the text, so that there is something to find.
            const std::size_t at = random() % upper_text.size();
            needle = upper_text.substr(at, 1 + random() % 24);
        } else {
            needle = upper(pick(random() % 6));
        }
        ASSERT_EQ(find_text(upper_text, needle), std::string_view(upper_text).find(needle))
            << '"' << needle << "\" in \"" << upper_text << '"';
        // The text searched as it stands, each byte turned as it is compared; a needle with
        // lower case is never found, as in the upper-cased copy.
        ASSERT_EQ(find_upper(text, needle), std::string_view(upper_text).find(needle))
            << '"' << needle << "\" in \"" << text << '"';
        // The same text followed by bytes that may be read and must not be heeded.
        const std::string held = text + upper(pick(kSearchSlack));
        ASSERT_EQ(find_upper_in_held(std::string_view(held).substr(0, text.size()), needle),
                  std::string_view(upper_text).find(needle))
            << '"' << needle << "\" in \"" << text << '"';
        const std::string lower_needle = pick(1 + random() % 3);
        ASSERT_EQ(find_upper(text, lower_needle), std::string_view(upper_text).find(lower_needle))
            << '"' << lower_needle << "\" in \"" << text << '"';
    }
}

} // namespace
} // namespace tarv
