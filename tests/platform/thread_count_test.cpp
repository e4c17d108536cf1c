// The thread-count rule every threaded pass follows, and the reading of a thread limit.

#include <gtest/gtest.h>
#include <sched.h>

#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/thread_count.hpp"

namespace tarv::platform {
namespace {

TEST(ThreadCount, IsTheSmallestOfProcessorsLimitAndCap) {
    struct Case {
        ThreadRule rule;
        std::size_t threads;
    };
    const Case cases[] = {
        {{8, 0, 0}, 8},    // one per processor
        {{0, 0, 0}, 1},    // an unknown machine counts as one processor
        {{0, 4, 16}, 1},   // a limit does not add processors
        {{8, 3, 0}, 3},    // a limit below the processors
        {{8, 32, 0}, 8},   // a limit above them changes nothing
        {{32, 0, 16}, 16}, // the pass's cap
        {{32, 20, 16}, 16}, {{32, 5, 16}, 5}, {{4, 0, 16}, 4}, {{8, 1, 16}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thread_count(c.rule), c.threads) << c.rule.processors << " processors, limit "
                                                   << c.rule.limit << ", cap " << c.rule.most;
    }
}

// What `taskset -c 0,1` does to a program: the processors it may run on are what it counts,
// not the machine's. Tried on a thread of its own, whose affinity alone is narrowed.
TEST(ThreadCount, CountsTheProcessorsTheProcessMayRunOn) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(processor_count(), static_cast<unsigned>(CPU_COUNT(&allowed)));
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu) {
        if (CPU_ISSET(cpu, &allowed))
            cpus.push_back(cpu);
    }
    for (std::size_t wanted = 1; wanted <= cpus.size(); ++wanted) {
        unsigned counted = 0;
        std::thread narrowed([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t i = 0; i < wanted; ++i)
                CPU_SET(cpus[i], &some);
            if (sched_setaffinity(0, sizeof some, &some) == 0)
                counted = processor_count();
        });
        narrowed.join();
        EXPECT_EQ(counted, wanted);
    }
}

TEST(ThreadCount, ReadsALimitAsASettingWritesIt) {
    using Status = ThreadLimit::Status;
    const std::string too_large = std::to_string(std::numeric_limits<std::size_t>::max()) + "0";
    struct Case {
        std::string text;
        Status status;
        std::size_t threads;
    };
    const Case cases[] = {
        {"1", Status::Read, 1},
        {"12", Status::Read, 12},
        {" \t2 ", Status::Read, 2},
        {"007", Status::Read, 7},
        {std::to_string(std::numeric_limits<std::size_t>::max()), Status::Read,
         std::numeric_limits<std::size_t>::max()},
        {"0", Status::NotANumber, 0},
        {"000", Status::NotANumber, 0},
        {"", Status::NotANumber, 0},
        {" ", Status::NotANumber, 0},
        {"-5", Status::NotANumber, 0},
        {"+5", Status::NotANumber, 0},
        {"12X", Status::NotANumber, 0},
        {"1 2", Status::NotANumber, 0},
        {"abc", Status::NotANumber, 0},
        {too_large, Status::TooLarge, 0},
    };
    for (const Case& c : cases) {
        const ThreadLimit limit = parse_thread_limit(c.text);
        EXPECT_EQ(limit.status, c.status) << '"' << c.text << '"';
        EXPECT_EQ(limit.threads, c.threads) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace tarv::platform
