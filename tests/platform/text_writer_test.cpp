/*
 * Tests for TextWriter. Text writes turn each LF into CR LF while raw writes keep their bytes, and
 * output is buffered until close or flush. Opening either truncates or appends, and it finds an
 * existing file by a case-blind DOS name. A write failure sticks to the writer until the next
 * open, and a moved writer carries its pending text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text_stream.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

TEST(TextWriter, TextWritesGetCrLfAndRawWritesStayAsGiven) {
    TempDir dir;
    TextWriter writer;
    ASSERT_TRUE(writer.open(dir / "OUT.TXT"));
    // Traced: "one\ntwo\n\nthree" becomes "one\r\ntwo\r\n\r\nthree", and the raw lone CR and
    // existing CR LF pass through untouched, so no CR is doubled.
    EXPECT_TRUE(writer.write("one\ntwo\n\nthree"));
    EXPECT_TRUE(writer.write_raw("raw\nlf\r\ncrlf\rcr"));
    EXPECT_TRUE(writer.write("\n"));
    EXPECT_TRUE(writer.close());
    EXPECT_FALSE(writer.failed());
    EXPECT_EQ(read_file(dir / "OUT.TXT"), "one\r\ntwo\r\n\r\nthreeraw\nlf\r\ncrlf\rcr\r\n");
}

TEST(TextWriter, WritesMoreThanItsBufferHolds) {
    TempDir dir;
    std::string expected;
    TextWriter writer;
    ASSERT_TRUE(writer.open(dir / "BIG.TXT"));
    // 50000 short lines, each written as "LINE i\n" and expected as "LINE i\r\n", so the buffer
    // fills and drains many times over.
    for (int i = 0; i < 50000; ++i) {
        const std::string line = "LINE " + std::to_string(i);
        ASSERT_TRUE(writer.write(line + "\n"));
        expected += line + "\r\n";
    }
    const std::string block(300000, 'x'); // one write larger than the buffer
    ASSERT_TRUE(writer.write_raw(block));
    expected += block;
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(read_file(dir / "BIG.TXT"), expected);
}

TEST(TextWriter, TruncateEmptiesAndAppendAdds) {
    TempDir dir;
    // The old content is longer than the new, so any tail left after "first\r\n" would show that
    // the default open did not truncate.
    write_file(dir / "LOG.TXT", "a long first content\r\n");
    TextWriter writer;
    ASSERT_TRUE(writer.open(dir / "LOG.TXT"));
    writer.write("first\n");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(read_file(dir / "LOG.TXT"), "first\r\n");

    ASSERT_TRUE(writer.open(dir / "LOG.TXT", TextWriter::Mode::Append));
    writer.write("second\n");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(read_file(dir / "LOG.TXT"), "first\r\nsecond\r\n");

    // Append on a file that does not exist yet creates it.
    ASSERT_TRUE(writer.open(dir / "NEW.TXT", TextWriter::Mode::Append));
    writer.write("created\n");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(read_file(dir / "NEW.TXT"), "created\r\n");
}

TEST(TextWriter, OpensExistingFileByDosNameAndCreatesNewOnesAsWritten) {
    TempDir dir;
    // The file exists only in mixed case; the upper-case open below must reach this file and
    // append to it, not create a second one.
    write_file(dir / "Reject.Txt", "old\r\n");
    test::ScopedCwd cwd(dir.path());
    TextWriter writer;
    ASSERT_TRUE(writer.open("REJECT.TXT", TextWriter::Mode::Append));
    writer.write("new\n");
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(read_file(dir / "Reject.Txt"), "old\r\nnew\r\n");

    // A name not already present is created with exactly the spelling given.
    ASSERT_TRUE(writer.open("TARVIX.$"));
    ASSERT_TRUE(writer.close());
    EXPECT_TRUE(std::filesystem::exists(dir / "TARVIX.$"));

    // A backslash path into a missing directory fails to open, and the writer then stays closed
    // and refuses writes.
    EXPECT_FALSE(writer.open("NODIR\\X.TXT"));
    EXPECT_FALSE(writer.is_open());
    EXPECT_FALSE(writer.write("x\n"));
}

TEST(TextWriter, FailedWritesAreReported) {
    {
        // Buffered bytes that cannot be written make close() fail.
        TextWriter writer;
        // /dev/full opens fine but every write to it fails, so the small buffered write only fails
        // when the buffer is pushed out.
        ASSERT_TRUE(writer.open("/dev/full"));
        writer.write("lost\n");
        EXPECT_FALSE(writer.close());
        EXPECT_TRUE(writer.failed());
    }
    {
        // So does an explicit flush, and every write after the failure.
        TextWriter writer;
        ASSERT_TRUE(writer.open("/dev/full"));
        writer.write("lost\n");
        EXPECT_FALSE(writer.flush());
        EXPECT_FALSE(writer.write("more\n"));
        EXPECT_FALSE(writer.write_raw("more"));
        EXPECT_FALSE(writer.close());
    }
    {
        // A write larger than the buffer fails at once.
        TextWriter writer;
        ASSERT_TRUE(writer.open("/dev/full"));
        // 1 << 20 is 1,048,576 bytes.
        EXPECT_FALSE(writer.write_raw(std::string(1 << 20, 'x')));
        EXPECT_TRUE(writer.failed());
    }
    {
        // A new open starts clean.
        TempDir dir;
        TextWriter writer;
        ASSERT_TRUE(writer.open("/dev/full"));
        writer.write("lost\n");
        // Reopening over a failed writer must succeed and clear the failure flag.
        ASSERT_TRUE(writer.open(dir / "OK.TXT"));
        EXPECT_FALSE(writer.failed());
        EXPECT_TRUE(writer.write("kept\n"));
        EXPECT_TRUE(writer.close());
    }
}

TEST(TextWriter, MovedWriterKeepsItsBufferedText) {
    TempDir dir;
    TextWriter first;
    ASSERT_TRUE(first.open(dir / "OUT.TXT"));
    first.write("one\n");
    // Move construction and then move assignment must both hand over the open file and its
    // unflushed text, so all three lines land in order.
    TextWriter second(std::move(first));
    EXPECT_FALSE(first.is_open()); // NOLINT(bugprone-use-after-move)
    second.write("two\n");
    TextWriter third;
    third = std::move(second);
    third.write("three\n");
    EXPECT_TRUE(third.close());
    EXPECT_EQ(read_file(dir / "OUT.TXT"), "one\r\ntwo\r\nthree\r\n");
}

} // namespace
} // namespace tarv::platform
