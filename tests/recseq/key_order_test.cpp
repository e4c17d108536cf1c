// The order of records under a key table, and the cached key bytes the sort and merge use.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "recseq/key_order.hpp"

namespace tarv::recseq {
namespace {

// Turns a 1-based inclusive column range into a SortKey of 0-based start and length; for example,
// key(2, 3) gives start 1, length 2.
SortKey key(std::uint32_t start, std::uint32_t end, bool descending = false) {
    return SortKey{start - 1, end - start + 1, descending};
}

// Maps any int to -1, 0 or 1, because compare() need only give the sign.
int sign(int v) {
    return (v > 0) - (v < 0);
}

struct CompareCase {
    const char* what;
    std::vector<SortKey> keys;
    std::string a;
    std::string b;
    int expected; // sign of compare(a, b)
};

TEST(KeyOrderCompare, FollowsKeysDirectionsAndLineEnds) {
    // A byte past a record's end counts as 0. "AB" against "AB\n" under key(1, 3) compares 0 with
    // 10 in the third place, so the shorter one comes first. In the NUL case, the NUL ties with
    // the missing byte, and 'B' then beats 0.
    const CompareCase cases[] = {
        {"CR of the shorter record before a letter", {key(1, 4)}, "AB\r\n", "ABC\r\n", -1},
        {"first differing byte decides", {key(1, 4)}, "AA\r\n", "AB\r\n", -1},
        {"descending turns the order", {key(1, 1, true)}, "A\r\n", "B\r\n", 1},
        {"second key breaks a tie of the first",
         {key(1, 1, true), key(2, 2)},
         "AZ\r\n",
         "AY\r\n",
         1},
        {"first key wins over the second", {key(1, 1, true), key(2, 2)}, "BA\r\n", "AZ\r\n", -1},
        {"bytes compare unsigned", {key(1, 1)}, "\xE9\r\n", "z\r\n", 1},
        {"past the end counts as zero", {key(1, 3)}, "AB", "AB\n", -1},
        {"past the end, descending", {key(1, 3, true)}, "AB", "AB\n", 1},
        {"key wholly past both ends", {key(5, 8)}, "AB\n", "CD\n", 0},
        {"equal keys", {key(2, 3)}, "XAB\r\n", "YAB\r\n", 0},
        {"a NUL byte is a byte like any other", {key(1, 3)}, std::string("A\0B", 3), "A", 1},
    };
    for (const CompareCase& c : cases) {
        const KeyOrder order(c.keys);
        EXPECT_EQ(sign(order.compare(c.a, c.b)), c.expected) << c.what;
        // Swapping the records must turn the sign, which also checks each tie both ways.
        EXPECT_EQ(sign(order.compare(c.b, c.a)), -c.expected) << c.what;
    }
}

// The key bytes and their cached words must order records exactly as compare() does, or the
// window sort and the merge would disagree with each other.
TEST(KeyOrderCompare, KeyBytesAndWordsAgreeWithCompare) {
    std::mt19937 rng(7);
    auto random_record = [&] {
        std::string r(std::uniform_int_distribution<int>(1, 24)(rng), 'A');
        for (char& c : r)
            c = "AB\xF0\r"[std::uniform_int_distribution<int>(0, 3)(rng)];
        if (rng() % 2)
            r += '\n';
        return r;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<SortKey> keys;
        const int count = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < count; ++k) {
            // Keys start in columns 1 to 20 and run 1 to 12 bytes. Many reach past records of at
            // most 25 bytes and so test the zero padding.
            const auto start = 1 + static_cast<std::uint32_t>(rng() % 20);
            keys.push_back(
                key(start, start + static_cast<std::uint32_t>(rng() % 12), rng() % 2 == 0));
        }
        const KeyOrder order(keys);
        const std::string a = random_record();
        const std::string b = random_record();
        std::vector<unsigned char> ka(order.width()), kb(order.width());
        order.key_bytes(a, ka.data());
        order.key_bytes(b, kb.data());
        // Plain byte order of the extracted key bytes must give the same sign as compare(). A
        // descending key's bytes must therefore already come out in reversed order.
        const int by_bytes =
            sign(std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end())
                     ? -1
                     : (ka == kb ? 0 : 1));
        ASSERT_EQ(sign(order.compare(a, b)), by_bytes) << a << " / " << b;
        // key_word packs the 8 key bytes from depth on, first byte highest, with zeros past the
        // width. For example, width 10 at depth 8 puts bytes 8 and 9 in the top two places and
        // zeros below them.
        for (std::size_t depth = 0; depth < order.width(); depth += 8) {
            std::uint64_t expected = 0;
            for (std::size_t j = depth; j < depth + 8; ++j)
                expected = (expected << 8) | (j < ka.size() ? ka[j] : 0);
            ASSERT_EQ(order.key_word(a, depth), expected);
        }
    }
}

} // namespace
} // namespace tarv::recseq
