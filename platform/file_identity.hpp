#pragma once
// What a file is at one moment: which file (device and inode) and its state (size and
// modification time to the nanosecond). Two equal identities taken apart in time mean that no
// program changed, grew, cut or replaced the file in between, as far as the file system tells.

#include <cstdint>
#include <optional>
#include <string>

namespace tarv::platform {

struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;
    long modified_nanoseconds = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of an open file; nothing when it cannot be read.
std::optional<FileIdentity> file_identity(int fd);
// The identity of the file a DOS-style name resolves to (links followed); nothing when there is
// none.
std::optional<FileIdentity> file_identity(const std::string& name);

// Whether this process may write the existing file of that name (its permission bits and owner,
// as the kernel would judge an open for writing). False when there is no such file.
bool may_write(const std::string& name);

} // namespace tarv::platform
