// The window's sort against a plain stable sort of the same records.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "recseq/key_order.hpp"
#include "recseq/window.hpp"

namespace tarv::recseq {
namespace {

// Keeps a copy of every record the window writes and never reports a failure.
class CollectingSink final : public RecordSink {
public:
    bool put(std::string_view record) override {
        records.emplace_back(record);
        return true;
    }
    std::vector<std::string> records;
};

// Sorts the records through a real Window and returns them in the order write_sorted gives.
std::vector<std::string> sorted_by_window(const std::vector<std::string>& records,
                                          const KeyOrder& order) {
    // The block is sized from window_bytes_for each record, plus 64 spare bytes, so every add is
    // expected to succeed.
    std::size_t bytes = 0;
    for (const std::string& r : records)
        bytes += window_bytes_for(r.size());
    std::vector<char> block(bytes + 64);
    Window window(block.data(), block.size());
    for (const std::string& r : records)
        EXPECT_TRUE(window.add(r));
    // sort must run before write_sorted, and both take the same order.
    window.sort(order);
    CollectingSink sink;
    EXPECT_TRUE(window.write_sorted(order, sink));
    return sink.records;
}

// The reference: stable_sort with compare < 0 keeps records whose keys tie in their input order,
// which the window must match.
std::vector<std::string> sorted_stably(std::vector<std::string> records, const KeyOrder& order) {
    std::stable_sort(
        records.begin(), records.end(),
        [&](const std::string& a, const std::string& b) { return order.compare(a, b) < 0; });
    return records;
}

// Few distinct bytes, so keys tie often and deep key words are needed; records of mixed length
// so keys reach past their ends.
TEST(WindowSort, MatchesStableSortForManyKeyTables) {
    // A fixed seed keeps every round the same from run to run.
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        std::vector<std::string> records;
        const int n = 1 + static_cast<int>(rng() % 300);
        for (int i = 0; i < n; ++i) {
            // Lengths of 1 to 40 bytes, each an a or b; three of four records also end in "\r\n".
            std::string r(1 + rng() % 40, 'a');
            for (char& c : r)
                c = "ab"[rng() % 2];
            records.push_back(r + (rng() % 4 ? "\r\n" : ""));
        }
        std::vector<SortKey> keys;
        const int count = 1 + static_cast<int>(rng() % 4);
        for (int k = 0; k < count; ++k) {
            // Starts of 0-29 with lengths of 1-25 reach byte 53, beyond every record (42 bytes at
            // most).
            const auto start = static_cast<std::uint32_t>(rng() % 30);
            keys.push_back(
                SortKey{start, 1 + static_cast<std::uint32_t>(rng() % 25), rng() % 2 == 0});
        }
        const KeyOrder order(keys);
        ASSERT_EQ(sorted_by_window(records, order), sorted_stably(records, order))
            << "round " << round;
    }
}

// More records than one chunk: the sorted chunks are merged, ties taken from earlier chunks first.
TEST(WindowSort, ChunksMergeStably) {
    std::mt19937 rng(3);
    std::vector<std::string> records;
    // Two full chunks and a partial third. Each record is one of three letters, then its index, so
    // one-byte keys tie often and the index shows whether ties kept their order.
    for (std::size_t i = 0; i < 2 * Window::kChunkRecords + 1000; ++i) {
        records.push_back(std::string(1, "abc"[rng() % 3]) + std::to_string(i) + "\n");
    }
    // One-byte keys ascending and descending, then a 12-byte key that also takes in the index
    // digits.
    for (const SortKey& key : {SortKey{0, 1, false}, SortKey{0, 1, true}, SortKey{0, 12, false}}) {
        const KeyOrder order({key});
        ASSERT_EQ(sorted_by_window(records, order), sorted_stably(records, order));
    }
}

TEST(WindowSort, EqualLongKeysKeepInputOrder) {
    std::vector<std::string> records;
    for (int i = 0; i < 50; ++i)
        records.push_back(std::string(100, 'k') + std::to_string(i) + "\n");
    const KeyOrder order({SortKey{0, 100, false}});
    // Every key is the same 100 'k' bytes, so all records tie and must come out as they went in.
    EXPECT_EQ(sorted_by_window(records, order), records);
}

// Records too long for the length a ref holds (lines far longer than the record length) are
// sorted on their keys and come out whole.
TEST(WindowSort, RecordsLongerThanARefLengthComeOutWhole) {
    // Lengths just below, at and above kLongRecord, plus one far longer and a 3-byte one; each
    // record is a key letter cycling a, b, c, filler of its position's digit and a newline,
    // exactly `length` bytes.
    std::vector<std::string> records;
    for (const std::size_t length :
         {kLongRecord + 1, kLongRecord - 1, std::size_t{200000}, kLongRecord, std::size_t{3}}) {
        const char key = static_cast<char>('a' + records.size() % 3);
        records.push_back(key + std::string(length - 2, static_cast<char>('0' + records.size())) +
                          "\n");
    }
    for (const SortKey& key : {SortKey{0, 1, false}, SortKey{0, 3, true}}) {
        const KeyOrder order({key});
        // ASSERT_TRUE with == keeps a failure from printing the 200000-byte records.
        ASSERT_TRUE(sorted_by_window(records, order) == sorted_stably(records, order));
    }
}

// The window is the free memory in whole records less ten: 256 MiB / 67 is 4006499, less 10 gives
// 4006489 records of 67 bytes. 670 bytes gives 10 - 10 = 0 records, so the minimum window is used;
// minimum_window_bytes is passed the record size minus one.
TEST(WindowSize, FollowsFreeMemoryWithReserveAndHasAFloor) {
    EXPECT_EQ(window_bytes(256ull << 20, 67), ((256ull << 20) / 67 - 10) * 67);
    EXPECT_EQ(window_bytes(0, 67), minimum_window_bytes(66));
    EXPECT_EQ(window_bytes(670, 67), minimum_window_bytes(66));
    // Beyond 32 bits the size is not wrapped.
    EXPECT_EQ(window_bytes(8ull << 30, 1027), ((8ull << 30) / 1027 - 10) * 1027);
}

// A minimum window holds exactly two records of the given length, and a third add is refused.
TEST(WindowSize, MinimumWindowHoldsTwoRecordsOfItsLength) {
    for (const std::size_t length : {std::size_t{1026}, kLongRecord, std::size_t{100000}}) {
        std::vector<char> block(minimum_window_bytes(length));
        Window window(block.data(), block.size());
        EXPECT_TRUE(window.can_hold(length));
        EXPECT_TRUE(window.add(std::string(length, 'x'))) << length;
        EXPECT_TRUE(window.add(std::string(length, 'y'))) << length;
        EXPECT_FALSE(window.add(std::string(length, 'z'))) << length;
    }
}

} // namespace
} // namespace tarv::recseq
