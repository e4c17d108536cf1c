// The pieces of the sort that several threads share: slices written in order, the sharing out
// of the memory block, the thread count, and a window sorted and written on several threads
// against the same window on one.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "recseq/key_order.hpp"
#include "recseq/memory_plan.hpp"
#include "recseq/slice_writer.hpp"
#include "recseq/window.hpp"

namespace tarv::recseq {
namespace {

// Slice s is the letter 'a' + s % 26 repeated a length that varies from none to several
// buffers, so that slices fit their buffer whole, fill it exactly, or go out in parts.
std::string slice_text(std::size_t slice) {
    return std::string((slice * 7919) % 100, static_cast<char>('a' + slice % 26));
}

TEST(SliceWriter, WritesSlicesInOrderWhateverTheirSize) {
    struct Case {
        std::size_t slices;
        std::size_t threads;
        std::size_t buffers;
        std::size_t buffer_bytes;
    };
    for (const Case& c :
         {Case{1, 1, 1, 16}, Case{40, 3, 5, 16}, Case{200, 8, 8, 7}, Case{60, 4, 6, 1000}}) {
        std::vector<std::vector<char>> memory(c.buffers, std::vector<char>(c.buffer_bytes));
        std::vector<std::span<char>> buffers(memory.begin(), memory.end());
        std::string written;
        const bool ok = write_slices(
            c.slices, c.threads, buffers,
            [&](std::string_view bytes) {
                written += bytes;
                return true;
            },
            [](std::size_t slice, BufferedWriter& out) {
                const std::string text = slice_text(slice);
                // In small pieces and, for every third slice, in one piece larger than a buffer.
                if (slice % 3 == 0)
                    return out.put(text);
                for (const char ch : text) {
                    if (!out.put(std::string_view(&ch, 1)))
                        return false;
                }
                return true;
            });
        std::string expected;
        for (std::size_t s = 0; s < c.slices; ++s)
            expected += slice_text(s);
        EXPECT_TRUE(ok);
        EXPECT_EQ(written, expected) << c.slices << " slices, " << c.threads << " threads";
    }
}

TEST(SliceWriter, NothingIsWrittenAfterAFailedWrite) {
    std::vector<std::vector<char>> memory(4, std::vector<char>(8));
    std::vector<std::span<char>> buffers(memory.begin(), memory.end());
    std::size_t writes = 0;
    const bool ok = write_slices(
        30, 3, buffers,
        [&](std::string_view) {
            ++writes;
            return writes < 3;
        },
        [](std::size_t slice, BufferedWriter& out) { return out.put(slice_text(slice)); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(writes, 3u);
}

TEST(MemoryPlan, KeepsWithinTheBlockAndDropsThreadsWhenSmall) {
    struct Case {
        std::size_t block;
        std::size_t record_length;
        std::size_t threads;
        std::size_t planned_threads;
        bool split;
    };
    const Case cases[] = {
        {std::size_t{256} << 20, 66, 8, 8, true}, // the default budget
        {std::size_t{256} << 20, 1026, 64, 64, true},
        {std::size_t{8} << 20, 66, 4, 4, true},
        {std::size_t{8} << 20, 66, 1, 1, false},
        {std::size_t{4} << 20, 66, 8, 5, true}, // buffers too small for eight threads
        {std::size_t{64} << 10, 66, 8, 1, false},
        {std::size_t{16} << 10, 1026, 8, 1, false},
    };
    for (const Case& c : cases) {
        const MemoryPlan plan = plan_memory(c.block, c.record_length, c.threads);
        EXPECT_EQ(plan.threads, c.planned_threads) << c.block;
        EXPECT_EQ(plan.split, c.split) << c.block;
        EXPECT_TRUE(plan.carved) << c.block;
        EXPECT_LE(plan.used(), c.block) << c.block;
        EXPECT_GE(plan.window_bytes, c.block / 2) << c.block;
        EXPECT_GE(plan.write_buffers, plan.threads) << c.block;
        EXPECT_GE(plan.io_bytes, 2 * c.record_length) << c.block;

        // The parts lie in the block, one after the other.
        const auto block = std::make_unique_for_overwrite<char[]>(c.block);
        const BlockParts parts(block.get(), plan);
        const char* end = block.get() + c.block;
        EXPECT_LE(parts.windows().data() + parts.windows().size(), parts.reading().data());
        EXPECT_LE(parts.reading().data() + parts.reading().size(), parts.writing(0).data());
        const std::span<char> last = parts.writing(plan.write_buffers - 1);
        EXPECT_LE(last.data() + last.size(), parts.samples().data());
        EXPECT_LE(parts.samples().data() + parts.samples().size(), end);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(parts.samples().data()) % alignof(Entry), 0u);
    }
}

// A block too small to lend buffers (a window of a few records) keeps them apart.
TEST(MemoryPlan, TinyBlockKeepsItsBuffersApart) {
    const MemoryPlan plan = plan_memory(335, 66, 8);
    EXPECT_EQ(plan.threads, 1u);
    EXPECT_FALSE(plan.carved);
    EXPECT_EQ(plan.window_bytes, 335u);
    std::vector<char> block(335);
    const BlockParts parts(block.data(), plan);
    EXPECT_EQ(parts.reading().size(), plan.io_bytes);
    EXPECT_TRUE(parts.reading().data() < block.data() ||
                parts.reading().data() >= block.data() + block.size());
}

// A window of `records` sorted and written as the finished file on `threads` threads (with
// chunks laid out again when `scratch` is given) or, with one thread, as the program always did.
std::string window_output(const std::vector<std::string>& records, const KeyOrder& order,
                          std::size_t threads, std::size_t scratch_bytes) {
    std::size_t size = 64;
    for (const std::string& r : records)
        size += window_bytes_for(r.size());
    std::vector<char> block(size);
    Window window(block.data(), block.size());
    for (const std::string& r : records)
        EXPECT_TRUE(window.add(r));
    std::vector<std::vector<char>> memory(threads + 2, std::vector<char>(scratch_bytes));
    const std::vector<std::span<char>> buffers(memory.begin(), memory.end());
    window.sort(order, threads, buffers);
    std::string out;
    auto collect = [&](std::string_view bytes) {
        out += bytes;
        return true;
    };
    if (threads == 1) {
        std::vector<char> buffer(4096);
        BufferedWriter writer(buffer,
                              [&](std::string_view bytes, char*&) { return collect(bytes); });
        SortedOutput sink(writer, "\r\n");
        EXPECT_TRUE(window.write_sorted(order, sink));
        EXPECT_TRUE(writer.flush());
        return out;
    }
    std::vector<Entry> samples(500);
    const char* last = window.last_sorted(order).data();
    ParallelOutput output;
    output.threads = threads;
    output.make_sink = [&](BufferedWriter& writer) {
        return std::make_unique<SortedPiece>(writer, "\r\n", last);
    };
    output.buffers = buffers;
    output.samples = samples;
    output.write = collect;
    EXPECT_TRUE(window.write_sorted(order, output));
    return out;
}

// Many equal keys (so the order of ties shows), more records than a chunk, a few lines longer
// than a ref's length, and a last line without a line end.
TEST(ParallelWindow, WritesWhatOneThreadWrites) {
    std::mt19937 rng(17);
    std::vector<std::string> records;
    for (std::size_t i = 0; i < 3 * Window::kChunkRecords + 77; ++i) {
        std::string r(4, ' ');
        for (char& ch : r)
            ch = "AB"[rng() % 2];
        r += std::to_string(i);
        if (i % 20000 == 7)
            r.resize(kLongRecord + 5, 'x');
        records.push_back(r + "\r\n");
    }
    records.push_back("AAAA-no-line-end");
    std::shuffle(records.begin(), records.end(), rng);
    for (const SortKey& key : {SortKey{0, 4, false}, SortKey{1, 2, true}, SortKey{0, 1, false}}) {
        const KeyOrder order({key});
        const std::string single = window_output(records, order, 1, 0);
        for (const std::size_t scratch : {std::size_t{0}, std::size_t{4} << 20}) {
            for (const std::size_t threads : {2, 5}) {
                EXPECT_TRUE(window_output(records, order, threads,
                                          std::max<std::size_t>(scratch, 3000)) == single)
                    << threads << " threads, scratch " << scratch;
            }
        }
    }
}

} // namespace
} // namespace tarv::recseq
