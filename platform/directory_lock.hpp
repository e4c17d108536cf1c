#pragma once
// A lock on a directory that one process at a time can hold, for as long as the object lives
// (or until the process ends). Two workbenches that keep their index in the same directory
// would each overwrite the index the other reads its catalog by; the lock lets the second one
// see that before it writes anything there.

#include <string>

namespace tarv::platform {

class DirectoryLock {
public:
    enum class Take {
        Taken,  // this object holds the lock (now or from before)
        Held,   // another process holds it
        Failed, // the directory cannot be locked (no such directory, a file system without locks)
    };

    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Takes the lock on the directory (a host path) without waiting. A lock already taken by
    // this object is kept, whatever directory is named.
    Take take(const std::string& directory);

private:
    int fd_ = -1;
};

} // namespace tarv::platform
