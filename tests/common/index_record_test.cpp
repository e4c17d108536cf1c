#include "common/index_record.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/recording_reporter.hpp"
#include "support/temp_dir.hpp"

namespace tarv {
namespace {

class IndexRecordTest : public ::testing::Test {
protected:
    static void fill(IndexRecord& record) {
        record.name = "TOOLS";
        record.extension = "ZIP";
        record.uploader = "71234,567";
        record.library = " 1 ";
        record.type = "Bin";
        record.size = "34567";
        record.count = "123";
        record.date = "19930215";
        record.offset = 12345678901;
    }

    test::TempDir dir;
    test::RecordingReporter reporter;
};

TEST_F(IndexRecordTest, FormatsTheFixedColumns) {
    IndexRecord record;
    fill(record);
    EXPECT_EQ(record.format(), "TOOLS ZIP71234,567    1Bin    34567   1231993021512345678901");
    record.offset = 42;
    record.library = "12";
    record.extension = "";
    EXPECT_EQ(record.format(), "TOOLS    71234,567   12Bin    34567   1231993021500000000042");
}

TEST_F(IndexRecordTest, WrittenRecordReadsBackTheSameFields) {
    const std::string file = dir / "TARVIX.$";
    IndexRecord out;
    ASSERT_EQ(out.open(file, IndexRecord::Mode::Write, reporter), 0);
    fill(out);
    EXPECT_EQ(out.format_and_write(), 61);
    out.name = "A";
    out.extension = "";
    out.library = "";
    out.offset = 0;
    EXPECT_EQ(out.format_and_write(), 61);
    EXPECT_EQ(out.close(), 0);
    EXPECT_FALSE(out.is_open());

    const std::string bytes = test::read_file(file);
    ASSERT_EQ(bytes.size(), 124u);
    EXPECT_EQ(bytes.substr(60, 2), "\r\n");

    IndexRecord in;
    ASSERT_EQ(in.open(file, IndexRecord::Mode::Read, reporter), 0);
    ASSERT_TRUE(in.read_next());
    EXPECT_EQ(in.length(), 61u);
    EXPECT_EQ(in.record_text.back(), '\n');
    EXPECT_EQ(in.name, "TOOLS");
    EXPECT_EQ(in.extension, "ZIP");
    EXPECT_EQ(in.uploader, "71234,567");
    EXPECT_EQ(in.library, " 1");
    EXPECT_EQ(in.type, "Bin");
    EXPECT_EQ(in.size, "34567");
    EXPECT_EQ(in.count, "123");
    EXPECT_EQ(in.date, "19930215");
    EXPECT_EQ(in.offset_text, "12345678901");
    EXPECT_EQ(in.offset, 12345678901);

    ASSERT_TRUE(in.read_next());
    EXPECT_EQ(in.name, "A");
    EXPECT_EQ(in.extension, "");
    EXPECT_EQ(in.library, "  ");
    EXPECT_EQ(in.offset, 0);
    EXPECT_FALSE(in.read_next());
    EXPECT_TRUE(in.at_end());
    EXPECT_FALSE(in.read_failed());

    in.rewind();
    ASSERT_TRUE(in.read_next());
    EXPECT_EQ(in.name, "TOOLS");
    EXPECT_TRUE(reporter.file_errors.empty());
}

TEST_F(IndexRecordTest, TooLongRecordIsNotWritten) {
    struct Case {
        const char* what;
        std::string name, size, count;
    };
    const std::vector<Case> cases = {
        {"seven-character name", "TOOLBOX", "34567", "123"},
        {"ten-digit size", "TOOLS", "1234567890", "123"},
        {"seven-digit count", "TOOLS", "34567", "1234567"},
    };
    for (const Case& c : cases) {
        const std::string file = dir / "LONG.$";
        IndexRecord record;
        ASSERT_EQ(record.open(file, IndexRecord::Mode::Write, reporter), 0);
        fill(record);
        record.name = c.name;
        record.size = c.size;
        record.count = c.count;
        EXPECT_EQ(record.format_and_write(), kRecordWrongLength) << c.what;
        EXPECT_EQ(record.length(), 61u) << c.what;
        EXPECT_EQ(record.close(), 0);
        EXPECT_EQ(test::read_file(file), "") << c.what;
    }
}

TEST_F(IndexRecordTest, ShortDamagedRecordGivesTheFieldsItReaches) {
    IndexRecord record;
    record.set_from_text("ABCDEFZIP71234,56\n");
    EXPECT_EQ(record.name, "ABCDEF");
    EXPECT_EQ(record.extension, "ZIP");
    EXPECT_EQ(record.uploader, "71234,56");
    EXPECT_EQ(record.library, "  ");
    EXPECT_EQ(record.type, "");
    EXPECT_EQ(record.size, "");
    EXPECT_EQ(record.date, "");
    EXPECT_EQ(record.offset_text, "");
    EXPECT_EQ(record.offset, 0);

    record.set_from_text("AB\r\n");
    EXPECT_EQ(record.name, "AB");
    EXPECT_EQ(record.extension, "");
}

TEST_F(IndexRecordTest, CompareColumns) {
    IndexRecord record;
    record.set_from_text("TOOLS ZIP71234,567");
    EXPECT_EQ(record.compare_columns("TOOLS ZIP", 9, 0), 0);
    EXPECT_LT(record.compare_columns("TOOLT", 5, 0), 0);
    EXPECT_GT(record.compare_columns("XXXXXXZIO", 3, 6), 0);
    EXPECT_EQ(record.compare_columns("TOOLS ZIP71234,567", 40, 10), 0);
    EXPECT_GT(record.compare_columns("TOOLS", 10, 0), 0);
    EXPECT_EQ(record.compare_columns("", 5, 100), 0);
    EXPECT_LT(record.compare_columns("\x80", 1, 0), 0); // bytes compare unsigned
}

TEST_F(IndexRecordTest, OpenFailureIsReported) {
    IndexRecord record;
    const std::string missing = dir / "NO/SUCH/DIR/TARVIX.$";
    EXPECT_EQ(record.open(missing, IndexRecord::Mode::Read, reporter), 1);
    EXPECT_EQ(record.open(missing, IndexRecord::Mode::Write, reporter), 1);
    EXPECT_FALSE(record.is_open());
    EXPECT_EQ(reporter.file_errors,
              (std::vector<std::string>{"ERROR opening " + missing, "ERROR opening " + missing}));
    EXPECT_FALSE(record.read_next());
}

} // namespace
} // namespace tarv
