#pragma once
// Threads that take no signals: a thread started while an AllSignalsBlocked lives has every
// signal blocked for its whole life, so that a signal meant for the program (a key on the
// terminal, a resized window, a kill) reaches the program's own thread, and interrupts what that
// thread waits on, never a worker that waits on work of its own.

#include <signal.h>

namespace tarv::platform {

// Blocks every signal that can be blocked in the calling thread; puts its mask back when it goes.
class AllSignalsBlocked {
public:
    AllSignalsBlocked();
    ~AllSignalsBlocked();
    AllSignalsBlocked(const AllSignalsBlocked&) = delete;
    AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

private:
    sigset_t old_{};
    bool blocked_ = false;
};

} // namespace tarv::platform
