#pragma once
// What the environment sets for a sort: RECSEQMEM, the memory the sort may take (bytes, with K,
// M or G), and RECSEQTHREADS, the most threads it may use (one per processor unless set). A
// variable that is set must hold such a number: anything else stops the run before a file is
// touched, with one line naming the variable and its value, and the command-line exit code.
// A budget below the floor is raised to it without a word: a window of a few records sorts a
// large file through so many runs that the sort takes minutes instead of a second.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/memory_budget.hpp"
#include "recseq/outcome.hpp"

namespace tarv::recseq {

inline constexpr std::uint64_t kMemoryFloor = std::uint64_t{16} << 20;

struct Settings {
    std::uint64_t memory = platform::kDefaultMemoryBudget;
    std::size_t threads = 1;
};

// The variables' values (nothing when unset).
struct SettingTexts {
    std::optional<std::string> memory;
    std::optional<std::string> threads;
};

// The settings for a machine of `processors` processors (0: unknown, taken as 1), with the
// budget raised to `memory_floor` at least.
Result<Settings> read_settings(const SettingTexts& texts, unsigned processors,
                               std::uint64_t memory_floor);

// The same from this process's environment and machine.
Result<Settings> read_settings(std::uint64_t memory_floor);

} // namespace tarv::recseq
