/*
 * Tests conversion between POSIX seconds and DOS date and time words in local time. It also tests
 * StampFile, which opens a regular file by a DOS-style name and reads or sets its modification
 * time as a DosStamp. Expected values are built by hand with mktime and the DOS bit layout. The
 * stamp checks show when setting a stamp keeps the file's finer seconds and nanoseconds.
 */
#include "platform/file_stamp.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include <ctime>

namespace tarv::platform {
namespace {

std::int64_t local_seconds(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // -1 lets mktime work out daylight saving itself, so the seconds match local time for that
    // date.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

DosStamp dos(int y, int mo, int d, int h, int mi, int s) {
    // Year - 1980 goes in bits 9–15, the month in bits 5–8 and the day in bits 0–4. Hours go in
    // bits 11–15, minutes in bits 5–10 and seconds / 2 in bits 0–4. For example, 1995-03-03 gives
    // (15 << 9) | (3 << 5) | 3 = 7779.
    return {static_cast<std::uint16_t>(((y - 1980) << 9) | (mo << 5) | d),
            static_cast<std::uint16_t>((h << 11) | (mi << 5) | (s / 2))};
}

TEST(FileStamp, DosWordsInLocalTimeBothWays) {
    struct Case {
        std::int64_t seconds;
        DosStamp want;
    };
    const Case cases[] = {
        {local_seconds(1995, 3, 3, 14, 7, 31), dos(1995, 3, 3, 14, 7, 30)},
        {local_seconds(1980, 1, 1, 0, 0, 0), dos(1980, 1, 1, 0, 0, 0)},
        {local_seconds(2107, 12, 31, 23, 59, 58), dos(2107, 12, 31, 23, 59, 58)},
        // Outside the DOS range: clamped.
        {local_seconds(1975, 6, 1, 12, 0, 0), dos(1980, 1, 1, 0, 0, 0)},
        {local_seconds(2150, 6, 1, 12, 0, 0), dos(2107, 12, 31, 23, 59, 58)},
    };
    for (const auto& c : cases) {
        const DosStamp got = to_dos_stamp({c.seconds, 0});
        EXPECT_EQ(got.date, c.want.date) << c.seconds;
        EXPECT_EQ(got.time, c.want.time) << c.seconds;
    }
}

void set_mtime(const std::string& path, std::int64_t seconds, long nanoseconds) {
    // UTIME_OMIT leaves the access time alone.
    struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), nanoseconds}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

struct timespec mtime(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mtim;
}

TEST(FileStamp, SetThroughTheHandleKeepsTheSecondsWhenTheirBitsStay) {
    test::TempDir dir;
    const std::string path = dir / "a.txt";
    test::write_file(path, "x");
    set_mtime(path, local_seconds(1995, 3, 3, 14, 7, 31), 250000000);
    StampFile file;
    ASSERT_TRUE(file.open(path));
    const DosStamp now = *file.dos_stamp();
    EXPECT_EQ(now, dos(1995, 3, 3, 14, 7, 30));

    DosStamp wanted = dos(2005, 12, 31, 23, 59, 0);
    // The low five seconds bits are copied from the current stamp. When they match, set_dos_stamp
    // keeps the file's real 31 seconds and 250 ms rather than writing an even 30.
    wanted.time = static_cast<std::uint16_t>((wanted.time & ~0x1F) | (now.time & 0x1F));
    ASSERT_TRUE(file.set_dos_stamp(wanted));
    EXPECT_EQ(mtime(path).tv_sec, local_seconds(2005, 12, 31, 23, 59, 31));
    EXPECT_EQ(mtime(path).tv_nsec, 250000000);
    EXPECT_EQ(*file.dos_stamp(), dos(2005, 12, 31, 23, 59, 30));

    // Other seconds bits: the seconds are the bits times two.
    ASSERT_TRUE(file.set_dos_stamp(dos(2001, 1, 2, 3, 4, 10)));
    EXPECT_EQ(mtime(path).tv_sec, local_seconds(2001, 1, 2, 3, 4, 10));
    EXPECT_EQ(mtime(path).tv_nsec, 0);
}

TEST(FileStamp, OpensByDosNameAndRefusesWhatIsNotAFile) {
    test::TempDir dir;
    test::write_file(dir / "lower.txt", "x");
    StampFile file;
    EXPECT_TRUE(file.open(dir / "LOWER.TXT"));
    EXPECT_FALSE(file.open(dir / "MISSING.TXT"));
    EXPECT_FALSE(file.is_open());
    // A directory is refused, and after a failed open there is no stamp to read.
    EXPECT_FALSE(file.open(std::filesystem::path(dir.path()).string()));
    EXPECT_FALSE(file.dos_stamp().has_value());
    // A FIFO without a writer, refused at once rather than waited on.
    ASSERT_EQ(::mkfifo((dir / "PIPE").c_str(), 0600), 0);
    EXPECT_FALSE(file.open(dir / "PIPE"));
    // A character device is refused as well.
    EXPECT_FALSE(file.open("/dev/null"));
}

} // namespace
} // namespace tarv::platform
