#pragma once
// A file's date and time, read and set through an open descriptor, in full precision and as the
// DOS (FAT) date and time words in local time.
//
// Time word: bits 11-15 hour, 5-10 minute, 0-4 seconds / 2.
// Date word: bits 9-15 year - 1980, 5-8 month, 0-4 day.

#include <cstdint>
#include <optional>
#include <string>

namespace tarv::platform {

struct FileTime {
    std::int64_t seconds = 0; // since the epoch
    long nanoseconds = 0;
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

struct DosStamp {
    std::uint16_t date = 0;
    std::uint16_t time = 0;
    friend bool operator==(const DosStamp&, const DosStamp&) = default;
};

// The modification time of an open file; nothing when it cannot be read.
std::optional<FileTime> file_time(int fd);
// Sets the modification time (the access time is left alone). False on failure.
bool set_file_time(int fd, const FileTime& time);

// A moment as DOS words in local time; years before 1980 give 1 January 1980 00:00:00, years
// after 2107 give 31 December 2107 23:59:58.
DosStamp to_dos_stamp(const FileTime& time);
// The local date and time now.
DosStamp dos_stamp_now();

// A regular file opened read-only by its DOS-style name (resolved against the disk), closed with
// the object; a directory, a FIFO or a device is refused. Its stamp can be read and set through the
// descriptor.
class StampFile {
public:
    StampFile() = default;
    ~StampFile();
    StampFile(const StampFile&) = delete;
    StampFile& operator=(const StampFile&) = delete;

    bool open(const std::string& name);
    bool is_open() const { return fd_ >= 0; }
    void close();

    std::optional<DosStamp> dos_stamp() const;
    // Sets the date, hour and minute of `stamp`. When its seconds bits equal the file's, the
    // file keeps its exact seconds (and fraction); otherwise the seconds are the bits times two.
    bool set_dos_stamp(const DosStamp& stamp) const;
    std::optional<FileTime> time() const { return file_time(fd_); }
    // Sets the modification time in full precision.
    bool set_time(const FileTime& time) const { return set_file_time(fd_, time); }

private:
    int fd_ = -1;
};

} // namespace tarv::platform
