// Counting an index's whole records (60 characters, CR, LF): what a sort must leave as it found.

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.hpp"
#include "workbench/catalog/index_shape.hpp"

namespace tarv::test {
namespace {

std::string record(char fill) {
    return std::string(60, fill) + "\r\n";
}

TEST(IndexShape, CountsOnlyWholeRecords) {
    const std::string a = record('A');
    const std::string b = record('B');
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t whole;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"two records", a + b, 2},
        {"the last without its line end", a + b.substr(0, 61), 1},
        {"the last cut short", a + b.substr(0, 30), 1},
        {"a record with LF only", a + std::string(60, 'B') + "\n", 1},
        {"a record one character long", a + std::string(61, 'B') + "\r\n", 1},
        {"a CR inside a record", a + std::string(30, 'B') + "\r" + std::string(29, 'B') + "\r\n",
         1},
        {"CR CR LF", a + std::string(59, 'B') + "\r\r\n", 1},
        {"a Ctrl-Z after the records", a + b + "\x1A", 2},
    };
    TempDir dir;
    for (const Case& c : cases) {
        write_file(dir / "TARVIX.$", c.bytes);
        const workbench::IndexShape shape = workbench::index_shape(dir / "TARVIX.$");
        EXPECT_TRUE(shape.readable) << c.what;
        EXPECT_EQ(shape.bytes, c.bytes.size()) << c.what;
        EXPECT_EQ(shape.whole_records, c.whole) << c.what;
    }
    EXPECT_FALSE(workbench::index_shape(dir / "MISSING.$").readable);
}

// Records run across the reader's chunks of a megabyte; a CR at the end of one chunk and the
// rest of its record in the next is no line end.
TEST(IndexShape, RecordsAcrossChunks) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 40000; ++i)
        bytes += record(static_cast<char>('A' + i % 26));
    write_file(dir / "TARVIX.$", bytes);
    EXPECT_EQ(workbench::index_shape(dir / "TARVIX.$").whole_records, 40000u);

    // The first chunk's last byte is the 32nd of a record (2^20 = 62 * 16912 + 32).
    const std::size_t chunk = std::size_t{1} << 20;
    ASSERT_EQ(chunk % 62, 32u);
    bytes[chunk - 1] = '\r';
    write_file(dir / "TARVIX.$", bytes);
    EXPECT_EQ(workbench::index_shape(dir / "TARVIX.$").whole_records, 39999u);
}

} // namespace
} // namespace tarv::test
