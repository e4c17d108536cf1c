#pragma once
// An open file descriptor owned by an object: closed when the object goes, unless it was closed
// (and checked) or handed on before.

#include <unistd.h>

#include "platform/fault_injection.hpp"

namespace tarv::platform {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now; false when the system reports that written data was lost.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || checked_close(fd) == 0;
    }
    // Hands the descriptor on to a new owner.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

} // namespace tarv::platform
