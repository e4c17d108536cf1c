// A thread started while every signal is blocked takes none of them for its whole life; the
// starting thread's own mask is put back.

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <thread>

#include "platform/signal_mask.hpp"

namespace tarv::platform {
namespace {

bool blocked_here(int signal) {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, signal) == 1;
}

TEST(AllSignalsBlocked, AThreadStartedUnderItTakesNoSignalAndTheStarterGetsItsMaskBack) {
    ASSERT_FALSE(blocked_here(SIGWINCH));
    bool winch = false;
    bool interrupt = false;
    std::thread worker;
    {
        const AllSignalsBlocked quiet;
        EXPECT_TRUE(blocked_here(SIGWINCH));
        worker = std::thread([&] {
            winch = blocked_here(SIGWINCH);
            interrupt = blocked_here(SIGINT);
        });
    }
    EXPECT_FALSE(blocked_here(SIGWINCH));
    EXPECT_FALSE(blocked_here(SIGINT));
    worker.join();
    EXPECT_TRUE(winch);
    EXPECT_TRUE(interrupt);
}

} // namespace
} // namespace tarv::platform
