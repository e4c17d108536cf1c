#pragma once
// Binary files as plain bytes: an owning handle with whole-buffer reads and writes, positioned
// reads, truncation and flushing to the disk; and scratch files that are removed on every way
// out, signals included. (A file that replaces another in one step: replacement_file.hpp.)

#include <cstddef>
#include <cstdint>
#include <string>

namespace tarv::platform {

class BinaryFile {
public:
    BinaryFile() = default;
    ~BinaryFile();
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    BinaryFile(BinaryFile&& other) noexcept;
    BinaryFile& operator=(BinaryFile&& other) noexcept;

    // Opens an existing regular file for reading by its DOS-style name (resolved against the
    // disk). A directory or a missing file fails.
    bool open_read(const std::string& name);
    // Opens a file for writing (and reading back) by its DOS-style name, creating it or emptying
    // it.
    bool open_write(const std::string& name);
    bool is_open() const { return fd_ >= 0; }
    void close();
    // Closes and reports whether everything written reached the file system.
    bool close_checked();

    // Reads until `size` bytes are in or the file ends. The count read (short only at the end of
    // the file), or -1 on a read error.
    std::ptrdiff_t read(void* buffer, std::size_t size);
    // The same, at a given offset, without moving the file position.
    std::ptrdiff_t read_at(void* buffer, std::size_t size, std::uint64_t offset);
    bool write(const void* data, std::size_t size);
    bool seek(std::uint64_t offset);
    bool truncate(std::uint64_t size);
    // Forces written data to the disk.
    bool sync();
    // Gives the disk space of a byte range back to the file system (best effort: the range then
    // reads as zeros, or keeps its bytes where the file system cannot do it).
    void release(std::uint64_t offset, std::uint64_t length);

    // The name the file was opened under, as found on the disk.
    const std::string& host_path() const { return host_path_; }

private:
    int fd_ = -1;
    std::string host_path_;
};

// Removes a file when it goes out of scope, and also when SIGINT, SIGTERM or SIGHUP ends the
// program while it is armed. Arm it before the file is created, so no moment is uncovered.
class ScratchGuard {
public:
    ScratchGuard() = default;
    ~ScratchGuard();
    ScratchGuard(const ScratchGuard&) = delete;
    ScratchGuard& operator=(const ScratchGuard&) = delete;

    // Watches a host path (already resolved). False when too many scratch files are armed.
    bool arm(const std::string& host_path);
    // Removes the file now and stops watching it.
    void remove();
    // Stops watching the file without removing it (it was renamed, or it is not ours).
    void dismiss();
    bool armed() const { return slot_ >= 0; }

private:
    int slot_ = -1;
    std::string path_;
};

} // namespace tarv::platform
