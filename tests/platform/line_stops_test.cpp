#include "platform/line_stops.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tarv::platform {
namespace {

// The rule byte by byte: LF, CR and Ctrl-Z stop a line, except an LF right behind a CR.
std::vector<std::uint64_t> plain_stops(const std::string& bytes) {
    std::vector<std::uint64_t> words(stop_words(bytes.size()), 0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool lf_of_crlf = c == '\n' && i > 0 && bytes[i - 1] == '\r';
        if ((c == '\n' && !lf_of_crlf) || c == '\r' || c == '\x1a')
            words[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    return words;
}

// The marks byte by byte: `c` right behind an LF or a CR.
std::vector<std::uint64_t> plain_starts(const std::string& bytes, char c) {
    std::vector<std::uint64_t> words(stop_words(bytes.size()), 0);
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        if (bytes[i] == c && (bytes[i - 1] == '\n' || bytes[i - 1] == '\r'))
            words[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    return words;
}

// Bytes drawn mostly from the stop bytes, so that every pairing falls on every place in a block
// and across block borders.
std::string random_bytes(std::size_t size, std::mt19937& random) {
    static const char kAlphabet[] = {'\n', '\r', '\x1a', 'a', ' ', '\0', '\xff'};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 1);
    std::string bytes(size, ' ');
    for (char& c : bytes)
        c = kAlphabet[pick(random)];
    return bytes;
}

TEST(LineStops, MatchTheRuleForEverySizeAndStart) {
    std::mt19937 random(3);
    for (std::size_t size = 0; size <= 300; ++size) {
        const std::string data = random_bytes(size + 7, random);
        for (const std::size_t start : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
            const std::string bytes = data.substr(start, size);
            // Stale bits in the words beforehand must not survive.
            std::vector<std::uint64_t> words(stop_words(size) + 1, ~std::uint64_t{0});
            std::vector<std::uint64_t> starts(words.size(), ~std::uint64_t{0});
            const char mark = size % 2 == 0 ? 'a' : ' ';
            const std::size_t ctrl_z =
                mark_line_stops(data.data() + start, size, words.data(), {mark, starts.data()});
            words.resize(stop_words(size));
            starts.resize(stop_words(size));
            ASSERT_EQ(words, plain_stops(bytes)) << "size " << size << ", start " << start;
            ASSERT_EQ(starts, plain_starts(bytes, mark)) << "size " << size << ", start " << start;
            ASSERT_EQ(ctrl_z, std::min(bytes.find('\x1a'), size)) << "size " << size;
        }
    }
}

// The first Ctrl-Z is told wherever it stands, in a whole block or in the short one at the end,
// behind other stops and before a second Ctrl-Z; without one, the size.
TEST(LineStops, TellWhereTheFirstCtrlZStands) {
    const std::size_t size = 200;
    std::vector<std::uint64_t> words(stop_words(size));
    std::string bytes(size, 'a');
    for (std::size_t i = 0; i < size; i += 3)
        bytes[i] = i % 2 == 0 ? '\n' : '\r';
    EXPECT_EQ(mark_line_stops(bytes.data(), size, words.data()), size);
    for (std::size_t at = 0; at < size; ++at) {
        std::string marked = bytes;
        marked[at] = '\x1a';
        marked[size - 1] = '\x1a';
        EXPECT_EQ(mark_line_stops(marked.data(), size, words.data()), at);
    }
}

TEST(LineStops, CrLfAcrossABlockBorderIsOneStop) {
    std::string bytes(128, 'x');
    bytes[63] = '\r';
    bytes[64] = '\n';
    bytes[100] = '\n';
    std::vector<std::uint64_t> words(2);
    mark_line_stops(bytes.data(), bytes.size(), words.data());
    EXPECT_EQ(words[0], std::uint64_t{1} << 63);
    EXPECT_EQ(words[1], std::uint64_t{1} << 36);
}

} // namespace
} // namespace tarv::platform
