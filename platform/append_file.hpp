#pragma once
// A file that pieces are added to at its end, each in one write, and that can be cut back or
// removed again: the destination of Extract and Move. Unlike a text writer it holds nothing back:
// what a write call was given is in the file when the call returns, or nothing of it when the
// caller cuts the file back after a failure.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarv::platform {

class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Opens a file by its DOS-style name (resolved against the disk) for reading and writing,
    // or for writing only where it may not be read, creating it when it is missing. False (errno
    // kept) when it cannot be opened or is a directory.
    bool open(const std::string& name);
    bool is_open() const { return fd_ >= 0; }
    // The open made the file: it did not exist before.
    bool created() const { return created_; }
    // A regular file: it has a size, can be written at an offset and cut. A device or a pipe is
    // only written on.
    bool regular() const { return regular_; }

    // The file's size now; nothing when it cannot be known.
    std::optional<std::uint64_t> size() const;
    // Reads up to `size` bytes at an offset: the count read, or -1 when the file cannot be read
    // (it may be open for writing only).
    std::ptrdiff_t read_at(void* buffer, std::size_t size, std::uint64_t offset) const;
    // Writes every byte from `offset` on (the offset is ignored for a file that is not
    // regular), going on after short counts. False on a failure: part of the bytes may be in the
    // file then.
    bool write_at(std::string_view bytes, std::uint64_t offset);
    // Cuts the file to its first `size` bytes (or lengthens it with zeros).
    bool truncate(std::uint64_t size);

    // Closes; false when the system reports that written data was lost.
    bool close();
    // Opens the file closed last again, by the name it was opened under, as long as that name
    // still names the same file. False otherwise.
    bool reopen();
    // Closes the file and removes it, as long as the name it was opened under (through any
    // links) still names it. False when it was not removed.
    bool remove();

private:
    bool same_as_opened(const std::string& path) const;

    int fd_ = -1;
    std::string host_path_; // the name opened, as found on the disk
    bool created_ = false;
    bool regular_ = false;
    bool readable_ = false;
    dev_t device_ = 0; // of the file opened, kept after it is closed
    ino_t inode_ = 0;
};

} // namespace tarv::platform
