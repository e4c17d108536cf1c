/*
 * Tests copy_file_whole and the file helpers that take DOS names. Each test runs in a temporary
 * directory with mixed-case files and asks for them in another case, so every call must resolve
 * names without regard to case. copy_file_whole replaces the destination only with a whole copy:
 * under FaultPlan failures in write, fsync or rename, the earlier destination and the directory
 * listing stay as they were. Failures map to CopyResult values by the stage that failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/binary_copy.hpp"
#include "platform/fault_injection.hpp"
#include "platform/file_ops.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

using test::read_file;
using test::ScopedCwd;
using test::TempDir;
using test::write_file;

std::string every_byte_value(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 253) & 0xFF);
    return data;
}

TEST(CopyFile, CopiesEveryByteOverTheDestination) {
    TempDir dir;
    // 3 MiB + 17 bytes, so the last buffer is only partly filled.
    const std::string big = every_byte_value((3u << 20) + 17); // several buffers' worth
    write_file(dir / "Source.Bin", big);
    // The destination is 5 MiB, longer than the source, so the copy must truncate it.
    write_file(dir / "Dest.Bin", std::string(5u << 20, 'x')); // longer: must be cut
    const ScopedCwd cwd(dir.path());
    EXPECT_EQ(copy_file_whole("SOURCE.BIN", "DEST.BIN"), CopyResult::Ok);
    EXPECT_EQ(read_file(dir / "Dest.Bin"), big);
    EXPECT_EQ(copy_file_whole("SOURCE.BIN", "NEW.BIN"), CopyResult::Ok);
    EXPECT_EQ(read_file(dir / "NEW.BIN"), big);

    write_file(dir / "Empty", "");
    EXPECT_EQ(copy_file_whole("EMPTY", "DEST.BIN"), CopyResult::Ok);
    EXPECT_EQ(read_file(dir / "Dest.Bin"), "");
}

TEST(CopyFile, CopyOntoItselfKeepsTheFile) {
    TempDir dir;
    write_file(dir / "Index.$", "record\r\n");
    const ScopedCwd cwd(dir.path());
    // Both names resolve to the same file, so the copy must not empty it before reading.
    EXPECT_EQ(copy_file_whole("INDEX.$", "index.$"), CopyResult::Ok);
    EXPECT_EQ(read_file(dir / "Index.$"), "record\r\n");
}

TEST(CopyFile, Failures) {
    TempDir dir;
    write_file(dir / "SRC", "data");
    std::filesystem::create_directory(dir / "ADIR");
    const ScopedCwd cwd(dir.path());
    struct Case {
        const char* from;
        const char* to;
        CopyResult result;
    };
    // ADIR opens as a source, but reading it fails. /dev/full opens for writing, but every write
    // fails.
    const Case cases[] = {
        {"MISSING", "DEST", CopyResult::OpenSourceFailed},
        {"SRC", "NODIR/DEST", CopyResult::OpenDestinationFailed},
        {"SRC", "ADIR", CopyResult::OpenDestinationFailed},
        {"ADIR", "DEST", CopyResult::ReadFailed},
        {"SRC", "/dev/full", CopyResult::WriteFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(copy_file_whole(c.from, c.to), c.result);
    }
}

TEST(CopyFileWhole, ReplacesTheDestinationOnlyWithAWholeCopy) {
    TempDir dir;
    const std::string big = every_byte_value((2u << 20) + 5); // several writes
    write_file(dir / "Source.Bin", big);
    const ScopedCwd cwd(dir.path());
    // Write #2 fails after one write has gone out, so those bytes exist only in a temporary file.
    const Fault faults[] = {{FaultOp::Write, 1, ENOSPC},
                            {FaultOp::Write, 2, ENOSPC},
                            {FaultOp::Fsync, 1, EIO},
                            {FaultOp::Rename, 1, EIO}};
    for (const Fault& fault : faults) {
        SCOPED_TRACE(std::string(fault_op_name(fault.op)) + " #" + std::to_string(fault.nth));
        write_file(dir / "Dest.Bin", "the earlier copy");
        const FaultPlan plan(fault);
        EXPECT_EQ(copy_file_whole("SOURCE.BIN", "DEST.BIN"), CopyResult::WriteFailed);
        EXPECT_TRUE(plan.fired());
        EXPECT_EQ(read_file(dir / "Dest.Bin"), "the earlier copy");
        // No temporary file is left behind after any failure.
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"Dest.Bin", "Source.Bin"}));
    }
    EXPECT_EQ(copy_file_whole("SOURCE.BIN", "DEST.BIN"), CopyResult::Ok);
    EXPECT_EQ(read_file(dir / "Dest.Bin"), big);
    // After the faults, a copy onto itself through another case still works.
    EXPECT_EQ(copy_file_whole("SOURCE.BIN", "source.bin"), CopyResult::Ok); // onto itself
    EXPECT_EQ(read_file(dir / "Source.Bin"), big);
}

TEST(FileOps, ExistsSizeCutAndRemoveByDosName) {
    TempDir dir;
    write_file(dir / "Lib5.Cat", "five");
    write_file(dir / "Target.Cat", "five");
    write_file(dir / "Lib7", "seven");
    std::filesystem::create_directory(dir / "Sub");
    const ScopedCwd cwd(dir.path());

    EXPECT_TRUE(file_exists("LIB5.CAT"));
    // Backslashes act as separators, and SUB\.. resolves back to the current directory.
    EXPECT_TRUE(file_exists("SUB\\..\\LIB5.CAT"));
    // The trailing dot means "no extension", so LIB7. finds Lib7.
    EXPECT_TRUE(file_exists("LIB7."));
    // A directory does not count as a file here, and file_size gives no value for it.
    EXPECT_FALSE(file_exists("SUB"));
    EXPECT_FALSE(file_exists("NONE.CAT"));

    EXPECT_EQ(file_size("TARGET.CAT"), 4u);
    EXPECT_TRUE(truncate_file("TARGET.CAT", 2));
    EXPECT_EQ(read_file(dir / "Target.Cat"), "fi");
    EXPECT_EQ(file_size("SUB"), std::nullopt);
    EXPECT_FALSE(truncate_file("NONE.CAT", 0));

    EXPECT_TRUE(remove_file("target.cat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Target.Cat"));
    // Removing a file that is already gone returns false.
    EXPECT_FALSE(remove_file("TARGET.CAT"));
    EXPECT_EQ(file_size("TARGET.CAT"), std::nullopt);
}

} // namespace
} // namespace tarv::platform
