/*
 * Tests IndexRecord and IndexFile, a fixed-width index record and the file that holds such
 * records. format() lays nine fields out in 60 columns, and IndexFile writes each record followed
 * by CR LF. read_next reads records back into fields, and failures to open are reported through
 * the reporter. The free functions format_record, put_record_ahead and formats_as_read are checked
 * against format() over many random records. put_record_ahead places a record into a buffer from
 * field texts that may be read past their ends.
 */
#include "common/index_record.hpp"

#include "common/index_file.hpp"

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/recording_reporter.hpp"
#include "support/temp_dir.hpp"

namespace tarv {
namespace {

class IndexRecordTest : public ::testing::Test {
protected:
    // Every field fills its column exactly except the 5-character name and the blank-padded
    // library, so formatting shows padding, trimming and the offset at its full eleven digits.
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
    // Columns are name 6, extension 3, uploader 12 and library 2 right-justified after trimming,
    // then type 3, size 9 and count 6 right-justified, date 8 and offset 11 zero-padded digits, 60
    // in all; an empty extension becomes three blanks.
    EXPECT_EQ(record.format(), "TOOLS ZIP71234,567    1Bin    34567   1231993021512345678901");
    record.offset = 42;
    record.library = "12";
    record.extension = "";
    EXPECT_EQ(record.format(), "TOOLS    71234,567   12Bin    34567   1231993021500000000042");
}

TEST_F(IndexRecordTest, WrittenRecordReadsBackTheSameFields) {
    const std::string file = dir / "TARVIX.$";
    IndexFile out;
    ASSERT_EQ(out.open(file, IndexFile::Mode::Write, reporter), IndexOpen::Opened);
    IndexRecord record;
    fill(record);
    EXPECT_EQ(out.write(record), IndexWrite::Written);
    record.name = "A";
    record.extension = "";
    record.library = "";
    record.offset = 0;
    EXPECT_EQ(out.write(record), IndexWrite::Written);
    EXPECT_EQ(out.close(), IndexClose::Closed);
    EXPECT_FALSE(out.is_open());

    const std::string bytes = test::read_file(file);
    // Two 60-column records, each followed by CR LF, make 124 bytes, with the first line end at
    // bytes 60 and 61.
    ASSERT_EQ(bytes.size(), 124u);
    EXPECT_EQ(bytes.substr(60, 2), "\r\n");

    IndexFile index;
    ASSERT_EQ(index.open(file, IndexFile::Mode::Read, reporter), IndexOpen::Opened);
    IndexRecord in;
    ASSERT_EQ(index.read_next(in), IndexRead::Record);
    // Besides filling the fields, read_next keeps the record's text with a line end, 61 characters
    // in all.
    EXPECT_EQ(in.length(), 61u);
    EXPECT_EQ(in.record_text.back(), '\n');
    EXPECT_EQ(in.name, "TOOLS");
    EXPECT_EQ(in.extension, "ZIP");
    EXPECT_EQ(in.uploader, "71234,567");
    // Reading trims the blanks after the uploader but keeps the library's leading blank.
    EXPECT_EQ(in.library, " 1");
    EXPECT_EQ(in.type, "Bin");
    EXPECT_EQ(in.size, "34567");
    EXPECT_EQ(in.count, "123");
    EXPECT_EQ(in.date, "19930215");
    // The offset is kept both as its eleven characters and as a number.
    EXPECT_EQ(in.offset_text, "12345678901");
    EXPECT_EQ(in.offset, 12345678901);

    ASSERT_EQ(index.read_next(in), IndexRead::Record);
    EXPECT_EQ(in.name, "A");
    EXPECT_EQ(in.extension, "");
    // An empty library was written as two blanks and reads back as them.
    EXPECT_EQ(in.library, "  ");
    EXPECT_EQ(in.offset, 0);
    EXPECT_EQ(index.read_next(in), IndexRead::End);
    EXPECT_TRUE(index.at_end());

    // rewind goes back to the first record after the end was reached.
    EXPECT_EQ(index.rewind(), IndexSeek::Moved);
    ASSERT_EQ(index.read_next(in), IndexRead::Record);
    EXPECT_EQ(in.name, "TOOLS");
    EXPECT_TRUE(reporter.file_errors.empty());
}

TEST_F(IndexRecordTest, TooLongRecordIsNotWritten) {
    struct Case {
        const char* what;
        std::string name, size, count;
    };
    // Each case makes one field wider than its column, so format gives 61 characters; write
    // refuses such a record with WrongLength and puts nothing in the file.
    const std::vector<Case> cases = {
        {"seven-character name", "TOOLBOX", "34567", "123"},
        {"ten-digit size", "TOOLS", "1234567890", "123"},
        {"seven-digit count", "TOOLS", "34567", "1234567"},
    };
    for (const Case& c : cases) {
        const std::string file = dir / "LONG.$";
        IndexFile out;
        ASSERT_EQ(out.open(file, IndexFile::Mode::Write, reporter), IndexOpen::Opened);
        IndexRecord record;
        fill(record);
        record.name = c.name;
        record.size = c.size;
        record.count = c.count;
        EXPECT_EQ(record.format().size(), 61u) << c.what;
        EXPECT_EQ(out.write(record), IndexWrite::WrongLength) << c.what;
        EXPECT_EQ(out.close(), IndexClose::Closed);
        EXPECT_EQ(test::read_file(file), "") << c.what;
    }
}

TEST_F(IndexRecordTest, ShortDamagedRecordGivesTheFieldsItReaches) {
    IndexRecord record;
    // A record cut short inside the uploader gives each field the characters it reaches. An
    // unreached library reads as two blanks, the other unreached fields as empty and the offset as
    // 0, and the line end belongs to no field.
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

    // A CR LF end is dropped just as a lone LF is.
    record.set_from_text("AB\r\n");
    EXPECT_EQ(record.name, "AB");
    EXPECT_EQ(record.extension, "");
}

TEST_F(IndexRecordTest, CompareColumns) {
    IndexRecord record;
    record.set_from_text("TOOLS ZIP71234,567");
    // Compares the record's text with the key over count columns from start, both indexed from
    // column 0: at start 6 the record's ZIP is set against the key's ZIO and is greater. Columns
    // past the end of both texts count as equal, and a record longer than the key compares
    // greater.
    EXPECT_EQ(record.compare_columns("TOOLS ZIP", 9, 0), 0);
    EXPECT_LT(record.compare_columns("TOOLT", 5, 0), 0);
    EXPECT_GT(record.compare_columns("XXXXXXZIO", 3, 6), 0);
    EXPECT_EQ(record.compare_columns("TOOLS ZIP71234,567", 40, 10), 0);
    EXPECT_GT(record.compare_columns("TOOLS", 10, 0), 0);
    EXPECT_EQ(record.compare_columns("", 5, 100), 0);
    EXPECT_LT(record.compare_columns("\x80", 1, 0), 0); // bytes compare unsigned
}

TEST_F(IndexRecordTest, OpenFailureIsReported) {
    IndexFile index;
    // A directory that does not exist makes both read and write opens fail, each reported once as
    // 'ERROR opening' with the path.
    const std::string missing = dir / "NO/SUCH/DIR/TARVIX.$";
    EXPECT_EQ(index.open(missing, IndexFile::Mode::Read, reporter), IndexOpen::Failed);
    EXPECT_EQ(index.open(missing, IndexFile::Mode::Write, reporter), IndexOpen::Failed);
    EXPECT_FALSE(index.is_open());
    EXPECT_EQ(reporter.file_errors,
              (std::vector<std::string>{"ERROR opening " + missing, "ERROR opening " + missing}));
    // An IndexFile whose open failed neither reads a record nor writes one.
    IndexRecord record;
    EXPECT_NE(index.read_next(record), IndexRead::Record);
    fill(record);
    EXPECT_EQ(index.write(record), IndexWrite::Failed);
}

TEST_F(IndexRecordTest, TheFileClosesItselfWithEveryRecordWritten) {
    const std::string file = dir / "TARVIX.$";
    IndexRecord record;
    fill(record);
    {
        IndexFile out;
        ASSERT_EQ(out.open(file, IndexFile::Mode::Write, reporter), IndexOpen::Opened);
        ASSERT_EQ(out.write(record), IndexWrite::Written);
        ASSERT_EQ(out.write_formatted(record.format() + "\r\n"), IndexWrite::Written);
    }
    const std::string line = record.format() + "\r\n";
    EXPECT_EQ(test::read_file(file), line + line);
}

TEST_F(IndexRecordTest, ReadAndWriteFailuresAreTold) {
    // The process's own memory opens, but reading at offset 0 fails.
    IndexFile index;
    // Where /proc/self/mem cannot be opened, the test is skipped.
    if (index.open("/proc/self/mem", IndexFile::Mode::Read, reporter) != IndexOpen::Opened)
        GTEST_SKIP() << "/proc/self/mem cannot be opened here";
    IndexRecord record;
    EXPECT_EQ(index.read_next(record), IndexRead::Failed);

    IndexFile full;
    // /dev/full fails every write for lack of space; the failure may only show when the buffer is
    // flushed, so close reports WritesLost. Neither failure is recorded as a file error.
    ASSERT_EQ(full.open("/dev/full", IndexFile::Mode::Write, reporter), IndexOpen::Opened);
    fill(record);
    full.write(record); // may only be buffered
    EXPECT_EQ(full.close(), IndexClose::WritesLost);
    EXPECT_TRUE(reporter.file_errors.empty());
}

// A record put in place from texts that may be read ahead of (bytes that are not theirs behind
// each), by moves of fixed length into a buffer, gives the formatted record and CR LF exactly when
// that record is 60 characters, and nothing otherwise: random fields around their widths, blanks
// at their ends, and offsets up to and beyond eleven digits; the buffer's bytes behind the
// record's slack are left alone.
TEST(PutRecordAhead, PutsWhatFormatMakesWhenItIsSixtyCharacters) {
    std::mt19937 random(5);
    // Field texts are 0 to 14 characters of digits and about 20% blanks, so they fall below, at
    // and beyond their column widths.
    std::uniform_int_distribution<int> length(0, 14);
    std::uniform_int_distribution<int> percent(0, 99);
    const auto text = [&] {
        std::string t(static_cast<std::size_t>(length(random)), 'A');
        for (char& c : t)
            c = percent(random) < 20 ? ' ' : static_cast<char>('0' + percent(random) % 10);
        return t;
    };
    // 100'000'000'000 has twelve digits and cannot fit the eleven offset columns.
    const std::int64_t offsets[] = {0, 1, 123456, 99'999'999'999, 100'000'000'000};
    for (int round = 0; round < 20000; ++round) {
        const std::string f[8] = {text(), text(), text(), text(), text(), text(), text(), text()};
        const RecordFields fields{f[0], f[1], f[2],
                                  f[3], f[4], f[5],
                                  f[6], f[7], offsets[percent(random) % std::size(offsets)]};
        std::string formatted;
        format_record(formatted, fields);
        // Only a 60-character formatting is put, followed by CR LF after the six bytes of
        // 'before'.
        const std::string expected =
            formatted.size() == kIndexRecordLength ? "before" + formatted + "\r\n" : "before";
        std::string ahead[8];
        // Each field is followed by kRecordTextReadAhead bytes of its own filler, '#' plus its
        // index, which may be read but must never be copied.
        for (std::size_t i = 0; i < 8; ++i)
            ahead[i] = f[i] + std::string(kRecordTextReadAhead, static_cast<char>('#' + i));
        const auto text_of = [&](std::size_t i) {
            return std::string_view(ahead[i]).substr(0, f[i].size());
        };
        const RecordFields read_ahead{text_of(0), text_of(1), text_of(2), text_of(3),   text_of(4),
                                      text_of(5), text_of(6), text_of(7), fields.offset};
        // Bytes that are not the record's stand behind where it goes, and stay there.
        std::string buffer = "before" + std::string(kRecordTextReadAhead + kRecordSlack + 62, '~');
        const std::string untouched = buffer;
        // The record goes in after the 6 bytes of 'before', so 6 + 60 + 2 gives the 68 bytes
        // compared.
        const bool put = put_record_ahead(buffer.data() + 6, read_ahead);
        ASSERT_EQ(put, expected.size() > 6) << formatted;
        if (put) {
            ASSERT_EQ(buffer.substr(0, 68), expected) << formatted;
            // Bytes within kRecordSlack after the record may be overwritten; those beyond it must
            // not be.
            ASSERT_EQ(buffer.substr(68 + kRecordSlack), untouched.substr(68 + kRecordSlack));
        } else {
            // A record that is not put leaves the buffer exactly as it was.
            ASSERT_EQ(buffer, untouched) << formatted;
        }
    }
}

// A record read from an index is written back as it was read only where formatting its fields
// gives its text back; a record as the index is written always does.
TEST(FormatsAsRead, OnlyWhereFormattingGivesTheTextBack) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> percent(0, 99);
    // Mostly '5' with blanks, zeros, sevens, a letter, a minus and a tab, at lengths 57 to 62, so
    // fields parse in some lines and not in others.
    const std::string alphabet = "  0 7a-\t";
    for (int round = 0; round < 50000; ++round) {
        std::string text(static_cast<std::size_t>(57 + percent(random) % 6), ' ');
        for (char& c : text)
            c = percent(random) < 70 ? '5' : alphabet[percent(random) % alphabet.size()];
        IndexRecord record;
        record.set_from_line(text, percent(random) < 80);
        // formats_as_read must never accept a record that format would not rebuild character for
        // character.
        if (formats_as_read(record)) {
            ASSERT_EQ(record.format(), text) << '"' << text << '"';
        }
        IndexRecord written;
        written.set_from_line(record.format(), true);
        // Any 60-character formatting with an offset not below zero, read back, must be accepted
        // as formatting as read.
        if (record.format().size() == kIndexRecordLength && record.offset >= 0) {
            ASSERT_TRUE(formats_as_read(written)) << '"' << record.format() << '"';
        }
    }
}

} // namespace
} // namespace tarv
