/*
 * Converts between file modification times and DOS date and time words through the local time
 * zone, and reads or sets them on an open descriptor. StampFile owns a read-only descriptor to a
 * regular file, and its stamp methods call file_time and set_file_time on it. set_dos_stamp reads
 * the current time first, so that it can keep sub-two-second precision when the seconds bits
 * agree.
 */
#include "platform/file_stamp.hpp"

#include "platform/fault_injection.hpp"
#include "platform/name_resolver.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace tarv::platform {
namespace {

std::tm local_tm(std::int64_t seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return tm;
}

std::tm tm_of(const DosStamp& stamp) {
    std::tm tm{};
    // Year bits count from 1980 and tm_year counts from 1900, hence the 80. DOS months start at 1
    // and tm months start at 0.
    tm.tm_year = 80 + (stamp.date >> 9);
    tm.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
    tm.tm_mday = stamp.date & 0x1F;
    tm.tm_hour = stamp.time >> 11;
    tm.tm_min = (stamp.time >> 5) & 0x3F;
    tm.tm_sec = (stamp.time & 0x1F) * 2;
    // -1 lets mktime decide whether daylight saving applies.
    tm.tm_isdst = -1;
    return tm;
}

} // namespace

std::optional<FileTime> file_time(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return FileTime{static_cast<std::int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

bool set_file_time(int fd, const FileTime& time) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time unchanged.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(time.seconds);
    times[1].tv_nsec = time.nanoseconds;
    return fd >= 0 && checked_futimens(fd, times) == 0;
}

DosStamp to_dos_stamp(const FileTime& time) {
    const std::tm tm = local_tm(time.seconds);
    const int year = tm.tm_year + 1900;
    // Years out of range are clamped: any time in 1979 gives month 1, day 1 of 1980 with a zero
    // time word.
    if (year < 1980)
        return {static_cast<std::uint16_t>((1 << 5) | 1), 0};
    if (year > 2107)
        return {static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31),
                static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29)};
    const auto date =
        static_cast<std::uint16_t>(((year - 1980) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    // Seconds are halved: 13:45:37 gives hour 13, minute 45 and seconds bits 18, which read back
    // as 36 s.
    const auto tword =
        static_cast<std::uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
    return {date, tword};
}

DosStamp dos_stamp_now() {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return to_dos_stamp({static_cast<std::int64_t>(now.tv_sec), now.tv_nsec});
}

StampFile::~StampFile() {
    close();
}

bool StampFile::open(const std::string& name) {
    close();
    const std::string path = resolve_name(name);
    // Without O_NONBLOCK the open of a FIFO would wait for a writer; it is refused below.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0)
        return false;
    struct stat st {};
    // A FIFO, device or directory that opened is closed again here.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        close();
        return false;
    }
    return true;
}

void StampFile::close() {
    if (fd_ >= 0)
        (void)checked_close(fd_);
    fd_ = -1;
}

std::optional<DosStamp> StampFile::dos_stamp() const {
    const auto t = file_time(fd_);
    if (!t)
        return std::nullopt;
    return to_dos_stamp(*t);
}

bool StampFile::set_dos_stamp(const DosStamp& stamp) const {
    const auto old = file_time(fd_);
    if (!old)
        return false;
    std::tm tm = tm_of(stamp);
    long nanoseconds = 0;
    // E.g. with the file at 10:00:37.5 (bits 18) and stamp bits 18, the file keeps 37 s and the
    // half second. With bits 17, it gets 34 s and no fraction.
    if ((stamp.time & 0x1F) == (to_dos_stamp(*old).time & 0x1F)) {
        tm.tm_sec = local_tm(old->seconds).tm_sec;
        nanoseconds = old->nanoseconds;
    }
    // mktime reads tm as local time, the same zone to_dos_stamp uses.
    const std::time_t when = ::mktime(&tm);
    return set_file_time(fd_, {static_cast<std::int64_t>(when), nanoseconds});
}

} // namespace tarv::platform
