// The sorter's settings from the environment: the memory budget with its floor, the thread cap,
// and the values refused.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "recseq/settings.hpp"

namespace tarv::recseq {
namespace {

// One mebibyte, 1048576 bytes, for writing budgets in the cases.
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// The thread count is the smaller of the processor count and the cap, and never below 1: 8
// processors with cap "32" give 8, cap "3" gives 3, and 0 processors with no cap give 1; spaces
// around the cap are ignored.
TEST(Settings, ThreadsFollowTheMachineAndTheCap) {
    struct Case {
        unsigned processors;
        std::optional<std::string> cap;
        std::size_t threads;
    };
    const Case cases[] = {
        {8, std::nullopt, 8}, {8, "1", 1},          {8, "3", 3},
        {8, "32", 8},         {0, std::nullopt, 1}, {8, " 2 ", 2},
    };
    for (const Case& c : cases) {
        // The first text is the memory budget, left unset here, and the second is the thread cap;
        // the processor count and floor follow.
        const auto read = read_settings({std::nullopt, c.cap}, c.processors, kMemoryFloor);
        // The result holds either Settings or a Stop; asserting first keeps std::get from throwing
        // on a Stop.
        ASSERT_TRUE(std::holds_alternative<Settings>(read)) << c.cap.value_or("(unset)");
        EXPECT_EQ(std::get<Settings>(read).threads, c.threads) << c.cap.value_or("(unset)");
    }
}

// A budget below the floor is raised to it; a test's lower floor lets small budgets through.
TEST(Settings, BudgetHasAFloor) {
    struct Case {
        std::optional<std::string> memory;
        std::uint64_t floor;
        std::uint64_t budget;
    };
    // Unset gives 256 MiB; "0", "1" and "8M" are raised to the 16 MiB floor; "64m" shows the unit
    // is case-insensitive; a floor of 0 lets "1K" give 1024 bytes; a floor of 1024 MiB lifts the
    // 256 MiB default to 1024 MiB.
    const Case cases[] = {
        {std::nullopt, kMemoryFloor, 256 * kMiB},
        {"1", kMemoryFloor, kMemoryFloor},
        {"0", kMemoryFloor, kMemoryFloor},
        {"8M", kMemoryFloor, kMemoryFloor},
        {"16M", kMemoryFloor, 16 * kMiB},
        {"64m", kMemoryFloor, 64 * kMiB},
        {"1K", 0, 1024},
        {std::nullopt, 1024 * kMiB, 1024 * kMiB},
    };
    for (const Case& c : cases) {
        const auto read = read_settings({c.memory, std::nullopt}, 4, c.floor);
        ASSERT_TRUE(std::holds_alternative<Settings>(read)) << c.memory.value_or("(unset)");
        EXPECT_EQ(std::get<Settings>(read).memory, c.budget) << c.memory.value_or("(unset)");
    }
    // The cases above rely on this value, for example "16M" landing exactly on the floor.
    EXPECT_EQ(kMemoryFloor, 16 * kMiB);
}

// A refused value stops the program with kExitCommandLine and a message that names the variable
// and repeats its raw text followed by a newline; a present but empty text is refused, unlike an
// unset one.
TEST(Settings, ValuesThatAreNoNumbersAreRefused) {
    struct Case {
        std::optional<std::string> memory;
        std::optional<std::string> threads;
        std::string message;
    };
    const std::string memory = "RECSEQMEM must be a number of bytes, with K, M or G: ";
    const std::string threads = "RECSEQTHREADS must be a whole number of at least 1: ";
    // Zero threads are refused like text; numbers that overflow get their own "too large" message
    // rather than the format message.
    const Case cases[] = {
        {"abc", std::nullopt, memory + "abc\n"},
        {"-5", std::nullopt, memory + "-5\n"},
        {"12X", std::nullopt, memory + "12X\n"},
        {"", std::nullopt, memory + "\n"},
        {"99999999999G", std::nullopt, "RECSEQMEM is too large: 99999999999G\n"},
        {std::nullopt, "abc", threads + "abc\n"},
        {std::nullopt, "-5", threads + "-5\n"},
        {std::nullopt, "0", threads + "0\n"},
        {std::nullopt, "12X", threads + "12X\n"},
        {std::nullopt, "", threads + "\n"},
        {std::nullopt, "99999999999999999999999",
         "RECSEQTHREADS is too large: 99999999999999999999999\n"},
        // The budget is looked at first.
        {"abc", "abc", memory + "abc\n"},
    };
    for (const Case& c : cases) {
        const auto read = read_settings({c.memory, c.threads}, 8, kMemoryFloor);
        // Gives the Stop when reading failed, or null when Settings were read.
        const Stop* stop = stop_of(read);
        ASSERT_NE(stop, nullptr) << c.message;
        EXPECT_EQ(stop->code, kExitCommandLine) << c.message;
        EXPECT_EQ(stop->text, c.message);
    }
}

} // namespace
} // namespace tarv::recseq
