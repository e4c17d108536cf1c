/*
 * Blocks all signals in the calling thread, then restores the saved mask on destruction only if
 * blocking succeeded.
 */
#include "platform/signal_mask.hpp"

#include <pthread.h>

namespace tarv::platform {

AllSignalsBlocked::AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    blocked_ = pthread_sigmask(SIG_BLOCK, &all, &old_) == 0;
}

AllSignalsBlocked::~AllSignalsBlocked() {
    if (blocked_)
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

} // namespace tarv::platform
