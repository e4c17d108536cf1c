// Key texts, the file names of a sort, and the memory size setting.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/memory_budget.hpp"
#include "recseq/file_names.hpp"
#include "recseq/sort_key.hpp"

namespace tarv::recseq {
namespace {

// One key text with the record size it is checked against, and what the parse must give.
struct KeyCase {
    const char* text;
    int slot_size;
    std::optional<SortKey> key; // nothing: refused
    const char* numbers;        // for a refused key: "start-end - record size = slot"
};

// "1-6A" gives offset 0 and length 6: the 1-based start becomes 0-based and the length is end -
// start + 1, so "10-12D" gives offset 9 and length 3. The last field is true for D, and any other
// letter, such as X, sorts ascending. The end may equal the record size ("1-63" with 63) but not
// pass it. A missing number is reported as 0: "5A" shows "5-0", "-5" shows "0-5" and "" shows
// "0-0".
TEST(KeyText, ParsesRangesDirectionsAndRefusesBadRanges) {
    const KeyCase cases[] = {
        {"1-6A", 63, SortKey{0, 6, false}, nullptr},
        {"10-12D", 63, SortKey{9, 3, true}, nullptr},
        {"3-3", 63, SortKey{2, 1, false}, nullptr},
        {"1-6X", 63, SortKey{0, 6, false}, nullptr},
        {"1-63", 63, SortKey{0, 63, false}, nullptr},
        {"1-64", 63, std::nullopt, "1-64 - record size = 63"},
        {"5-3", 63, std::nullopt, "5-3 - record size = 63"},
        {"1-70", 63, std::nullopt, "1-70 - record size = 63"},
        {"0-5", 63, std::nullopt, "0-5 - record size = 63"},
        {"5A", 63, std::nullopt, "5-0 - record size = 63"},
        {"5-", 63, std::nullopt, "5-0 - record size = 63"},
        {"-5", 63, std::nullopt, "0-5 - record size = 63"},
        {"", 63, std::nullopt, "0-0 - record size = 63"},
        {"1-99999999", 1027, std::nullopt, "1-99999999 - record size = 1027"},
    };
    for (const KeyCase& c : cases) {
        const auto result = parse_key_text(c.text, c.slot_size);
        if (c.key) {
            ASSERT_TRUE(std::holds_alternative<SortKey>(result)) << c.text;
            EXPECT_EQ(std::get<SortKey>(result), *c.key) << c.text;
        } else {
            ASSERT_TRUE(std::holds_alternative<Stop>(result)) << c.text;
            const Stop& stop = std::get<Stop>(result);
            // A refused key stops with exit code 1.
            EXPECT_EQ(stop.code, 1);
            // rfind(..., 0) == 0 tests for a prefix: the message must begin with this text and the
            // numbers, then a blank line and the usage text; the rest of the usage is not
            // compared.
            EXPECT_EQ(stop.text.rfind(
                          std::string("Invlaid start/end ") + c.numbers + "\n\nFormat: RECSEQ", 0),
                      0u)
                << c.text << ": " << stop.text.substr(0, 60);
        }
    }
}

TEST(KeyText, OnlyTheFirstFourKeysAreUsed) {
    // "9-1" would be refused like "5-3", yet the table is built, so the fifth text is never
    // parsed.
    const auto table = build_key_table({"1-1", "2-2", "3-3", "4-4", "9-1"}, 63);
    ASSERT_TRUE(std::holds_alternative<std::vector<SortKey>>(table));
    EXPECT_EQ(std::get<std::vector<SortKey>>(table).size(), 4u);
}

// temp is the temp directory's text: unset and empty behave the same in the cases.
struct NamesCase {
    const char* input;
    std::optional<std::string> temp;
    const char* backup;
    const char* temp_file;
};

// The backup swaps the input's last extension for .BAK beside the input, and the temp file is
// NAME.$$$ in the temp directory, or beside the input when none is given. Input paths are
// upper-cased but temp directory texts are not ("/var/tmp" stays lower-case). A separator is added
// when the directory lacks one: "/var/tmp" and "X:" become "/var/tmp/" and "X:/". Only the final
// dot of the last component counts, so "lib.2024.cap" gives "LIB.2024.BAK", while a leading dot is
// no extension: ".hidden" gives ".HIDDEN.BAK".
TEST(SortFileNames, BackupBesideInputTempInTempDirectory) {
    const NamesCase cases[] = {
        {"D:\\WORK\\LIST.DAT", "C:\\TMP\\", "D:\\WORK\\LIST.BAK", "C:\\TMP\\LIST.$$$"},
        {"D:\\WORK\\LIST", std::nullopt, "D:\\WORK\\LIST.BAK", "D:\\WORK\\LIST.$$$"},
        {"data.txt", std::nullopt, "DATA.BAK", "DATA.$$$"},
        {"data.txt", "", "DATA.BAK", "DATA.$$$"},
        {"sub/data.txt", "/var/tmp/", "SUB/DATA.BAK", "/var/tmp/DATA.$$$"},
        {"sub/data.txt", "/var/tmp", "SUB/DATA.BAK", "/var/tmp/DATA.$$$"},
        {"sub/data.txt", "/", "SUB/DATA.BAK", "/DATA.$$$"},
        {"C:data.txt", "X:", "C:DATA.BAK", "X:/DATA.$$$"},
        // A dot in a directory name is no extension: the backup stays beside the input.
        {"/tmp/my.dir/list", std::nullopt, "/TMP/MY.DIR/LIST.BAK", "/TMP/MY.DIR/LIST.$$$"},
        {"/tmp/my.dir/list", "/t", "/TMP/MY.DIR/LIST.BAK", "/t/LIST.$$$"},
        {"lib.2024.cap", std::nullopt, "LIB.2024.BAK", "LIB.2024.$$$"},
        {"dir/.hidden", std::nullopt, "DIR/.HIDDEN.BAK", "DIR/.HIDDEN.$$$"},
    };
    for (const NamesCase& c : cases) {
        // temp_directory turns the optional text into the directory the temp file goes in.
        const FileNames names = build_file_names(c.input, temp_directory(c.temp));
        EXPECT_EQ(names.backup, c.backup) << c.input;
        EXPECT_EQ(names.temp, c.temp_file) << c.input;
    }
}

// A size is decimal digits with an optional K, M or G in either case, spaces around it allowed;
// bytes is 0 unless the status is Read.
TEST(MemorySize, ReadsBytesWithUnits) {
    using platform::parse_memory_size;
    using Status = platform::MemorySize::Status;
    struct Case {
        const char* text;
        Status status;
        std::uint64_t bytes;
    };
    // 17179869183G is (2^34 - 1) << 30 and fits in 64 bits, while 17179869184G is 2^64 and is too
    // large, as is 18446744073709551616, one past UINT64_MAX. Digits that overflow before a bad
    // unit still count as NotASize, so a bad unit is reported ahead of the overflow.
    const Case cases[] = {
        {"123", Status::Read, 123},
        {"4k", Status::Read, 4096},
        {" 16M ", Status::Read, 16u << 20},
        {"2G", Status::Read, 2ull << 30},
        {"0", Status::Read, 0},
        {"18446744073709551615", Status::Read, UINT64_MAX},
        {"17179869183G", Status::Read, 17179869183ull << 30},
        {"18446744073709551616", Status::TooLarge, 0},
        {"17179869184G", Status::TooLarge, 0},
        {"99999999999G", Status::TooLarge, 0},
        {"99999999999999999999G", Status::TooLarge, 0},
        {"", Status::NotASize, 0},
        {"M", Status::NotASize, 0},
        {"abc", Status::NotASize, 0},
        {"12X", Status::NotASize, 0},
        {"12MB", Status::NotASize, 0},
        {"-5", Status::NotASize, 0},
        {"1.5M", Status::NotASize, 0},
        {"99999999999999999999X", Status::NotASize, 0},
    };
    for (const Case& c : cases) {
        const platform::MemorySize size = parse_memory_size(c.text);
        EXPECT_EQ(size.status, c.status) << c.text;
        EXPECT_EQ(size.bytes, c.bytes) << c.text;
    }
}

} // namespace
} // namespace tarv::recseq
