/*
 * Checks the text helpers in common/text.hpp with tables of inputs and expected results. The
 * helpers covered are stripping one character from one end, padding and right-justifying to a
 * width, cleaning line ends, cutting a source into counted pieces, reading leading decimals with
 * clamping, appending padded decimals, upper-casing and wording file-error messages. Each failing
 * row is tagged with its quoted input, so the row can be found in the table.
 */
#include "common/text.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/file_error.hpp"

namespace tarv {
namespace {

// Each strip call removes the whole run of the character at its end, not just one occurrence. The
// string overload works in place, and the string_view overload returns the shortened view.
TEST(TextStrip, RemovesEveryOccurrenceAtOneEndOnly) {
    std::string text = "xxabcxx";
    strip_trailing(text, 'x');
    EXPECT_EQ(text, "xxabc");
    strip_leading(text, 'x');
    EXPECT_EQ(text, "abc");

    // A string made only of the stripped character ends up empty, and an empty view stays empty.
    std::string all = "    ";
    strip_trailing(all, ' ');
    EXPECT_EQ(all, "");
    EXPECT_EQ(strip_leading(std::string_view("  a b "), ' '), "a b ");
    EXPECT_EQ(strip_trailing(std::string_view(""), ' '), "");
}

// One row of a width table: the input, the target width, the fill character and the text wanted
// after the call.
struct WidthCase {
    std::string text;
    std::size_t width;
    char fill;
    std::string expected;
};

TEST(TextPadRight, StripsBlanksThenFills) {
    // Trailing blanks are stripped before filling, so "AB  " at width 5 becomes "AB" and then "AB
    // ". Text longer than the width is never cut: "ABCDEF  " at width 4 loses only its blanks.
    const std::vector<WidthCase> cases = {
        {"AB  ", 5, ' ', "AB   "}, {"ABCDEF", 4, ' ', "ABCDEF"}, {"ABCDEF  ", 4, ' ', "ABCDEF"},
        {"A", 3, '.', "A.."},      {"", 2, '0', "00"},
    };
    for (const WidthCase& c : cases) {
        std::string text = c.text;
        pad_right(text, c.width, c.fill);
        EXPECT_EQ(text, c.expected) << '"' << c.text << '"';
    }
}

TEST(TextRightJustify, MovesShorterTextRight) {
    // Text at or over the width is left as it is. Shorter text gets fill characters in front, so
    // "5" at width 4 with '0' gives "0005".
    const std::vector<WidthCase> cases = {
        {"7", 2, ' ', " 7"},   {"123", 2, ' ', "123"}, {"12", 2, ' ', "12"},
        {"5", 4, '0', "0005"}, {"", 2, ' ', "  "},
    };
    for (const WidthCase& c : cases) {
        std::string text = c.text;
        right_justify(text, c.width, c.fill);
        EXPECT_EQ(text, c.expected) << '"' << c.text << '"';
    }
}

TEST(TextCleanLine, StripsLineEndsThenBlanksInOrder) {
    // Line-end characters at the tail go before trailing blanks. A '\r' or '\n' that stands in
    // front of blanks therefore survives. For "a\r \r\n", the final CR LF goes, then the blank,
    // and the earlier '\r' is left.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"text  \r\n\n", "text"},
        {"text\r\n", "text"},
        {"text\r\n  \n", "text\r\n"}, // blanks go last: line ends before them stay
        {"text  \r\n", "text"},
        {"text\t", "text\t"}, // a tab stays
        {"  lead", "  lead"}, // leading blanks stay
        {"a\n\r\n", "a"},
        {"a\r \r\n", "a\r"}, // only one round of carriage returns
        {"", ""},
    };
    for (const auto& [in, expected] : cases) {
        std::string text = in;
        clean_line(text);
        EXPECT_EQ(text, expected) << '"' << in << '"';
        // The string_view overload must give the same result as the in-place form for every row.
        EXPECT_EQ(clean_line(std::string_view(in)), expected);
    }
}

TEST(TextCutPieces, StopsAtSourceEndAndEmptiesLaterPieces) {
    // Each target starts as "x", so an emptied piece shows that the call overwrote it rather than
    // leaving it alone.
    std::string a = "x", b = "x", c = "x", d = "x";
    // Pieces take consecutive bytes of the source. The counts 2, 3 and 4 ask for 9 bytes of a
    // 7-byte source, so the third piece gets only "FG", and the fourth gets nothing.
    cut_pieces("ABCDEFG", {{2, &a}, {3, &b}, {4, &c}, {1, &d}});
    EXPECT_EQ(a, "AB");
    EXPECT_EQ(b, "CDE");
    EXPECT_EQ(c, "FG");
    EXPECT_EQ(d, "");

    // A negative count gives an empty piece and consumes no bytes, so c still starts at "C". A
    // zero count also empties its target.
    cut_pieces("ABCDEF", {{2, &a}, {-3, &b}, {2, &c}, {0, &d}});
    EXPECT_EQ(a, "AB");
    EXPECT_EQ(b, "");
    EXPECT_EQ(c, "CD");
    EXPECT_EQ(d, "");
}

TEST(TextDecimalValue, LeadingDigitsAfterBlanksAndSign) {
    // Leading blanks and one sign are skipped, then digits are read up to the first non-digit. No
    // digits gives 0, which is why "- 5" fails: a blank follows the sign. Values past the int32
    // range clamp to INT32_MAX or INT32_MIN instead of wrapping.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"123", 123},
        {"  42abc", 42},
        {"-17", -17},
        {" +8", 8},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"0000000123", 123},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(decimal_value(text), expected) << '"' << text << '"';

    // The 64-bit form follows the same rules and clamps to INT64_MAX.
    EXPECT_EQ(decimal_value64("00012345678901"), 12345678901);
    EXPECT_EQ(decimal_value64("99999999999999999999"), INT64_MAX);
}

TEST(TextAppendDecimal, MatchesPrintfPadding) {
    struct Case {
        std::int64_t value;
        std::size_t width;
        char fill;
        const char* expected;
    };
    // The width is a minimum and never truncates. With '0' fill the sign goes before the zeros
    // ("-0012"); with ' ' fill the blanks go before the sign ("  -12"). The result is appended
    // after the "x" already in the string.
    const Case cases[] = {
        {12, 11, '0', "00000000012"},
        {0, 11, '0', "00000000000"},
        {123456789012, 11, '0', "123456789012"},
        {1993, 0, '0', "1993"},
        {7, 2, '0', "07"},
        {-12, 5, '0', "-0012"},
        {-12, 5, ' ', "  -12"},
        {42, 6, ' ', "    42"},
    };
    for (const Case& c : cases) {
        std::string text = "x";
        append_decimal(text, c.value, c.width, c.fill);
        EXPECT_EQ(text, std::string("x") + c.expected) << c.value;
    }
}

TEST(TextUpper, UpperCasesLettersOnly) {
    // Only ASCII letters change; the byte above 0x7F passes through unchanged.
    EXPECT_EQ(upper("c:\\cat/lib5.cat 1-z\x84"), "C:\\CAT/LIB5.CAT 1-Z\x84");
}

// The verb follows "ERROR" in its -ing form, and only the write verb adds the disk-full question.
TEST(FileErrorMessage, VerbFirstAndDiskFullForWrites) {
    EXPECT_EQ(file_error_message("C:\\CAT\\LIB5.CAT", FileVerb::Open),
              "ERROR opening C:\\CAT\\LIB5.CAT");
    EXPECT_EQ(file_error_message("TARVIX.$", FileVerb::Read), "ERROR reading TARVIX.$");
    EXPECT_EQ(file_error_message("TARVIX.$", FileVerb::Write),
              "ERROR writing TARVIX.$. Disk full?");
}

} // namespace
} // namespace tarv
