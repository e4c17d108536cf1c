/*
 * Turns the RECSEQMEM and RECSEQTHREADS texts into a memory budget and a thread count. A refused
 * value becomes a Stop with the command-line exit code and a one-line message instead. Each text
 * is parsed by a platform helper, and an unset variable takes the default. The message for a
 * refused value is looked up in a table by variable and kind of refusal. read_settings checks
 * memory before threads, so a bad RECSEQMEM is the one reported even when RECSEQTHREADS is bad
 * too.
 */
#include "recseq/settings.hpp"

#include <algorithm>
#include <string_view>

#include "platform/environment.hpp"
#include "platform/thread_count.hpp"

namespace tarv::recseq {
namespace {

enum class Refusal { NotANumber, TooLarge };

struct RefusalText {
    std::string_view variable;
    Refusal refusal;
    std::string_view text; // the value follows it
};

// Each message ends in a colon and a space because the refused text is appended after it.
constexpr RefusalText kRefusals[] = {
    {"RECSEQMEM", Refusal::NotANumber, "RECSEQMEM must be a number of bytes, with K, M or G: "},
    {"RECSEQMEM", Refusal::TooLarge, "RECSEQMEM is too large: "},
    {"RECSEQTHREADS", Refusal::NotANumber, "RECSEQTHREADS must be a whole number of at least 1: "},
    {"RECSEQTHREADS", Refusal::TooLarge, "RECSEQTHREADS is too large: "},
};

Stop refused(std::string_view variable, Refusal refusal, const std::string& value) {
    for (const RefusalText& entry : kRefusals) {
        if (entry.variable == variable && entry.refusal == refusal)
            return Stop{kExitCommandLine, std::string(entry.text) + value + "\n"};
    }
    // A variable and refusal with no table entry fall back to the variable's name alone.
    return Stop{kExitCommandLine, std::string(variable) + "\n"};
}

Result<std::uint64_t> memory_budget(const std::optional<std::string>& text, std::uint64_t floor) {
    if (!text)
        return std::max(platform::kDefaultMemoryBudget, floor);
    const platform::MemorySize size = platform::parse_memory_size(*text);
    switch (size.status) {
    case platform::MemorySize::Status::Read:
        // E.g. a parsed size of 4 MiB with the 16 MiB floor yields 16 MiB.
        return std::max(size.bytes, floor);
    case platform::MemorySize::Status::NotASize:
        return refused("RECSEQMEM", Refusal::NotANumber, *text);
    case platform::MemorySize::Status::TooLarge:
        // Breaking out leads to the refusal after the switch, which also gives every path a return
        // value.
        break;
    }
    return refused("RECSEQMEM", Refusal::TooLarge, *text);
}

// The threads of a machine of `processors` processors, limited by RECSEQTHREADS when it is set.
Result<std::size_t> thread_count(const std::optional<std::string>& text, unsigned processors) {
    if (!text)
        return platform::thread_count({processors});
    const platform::ThreadLimit limit = platform::parse_thread_limit(*text);
    switch (limit.status) {
    case platform::ThreadLimit::Status::Read:
        return platform::thread_count({processors, limit.threads});
    case platform::ThreadLimit::Status::NotANumber:
        return refused("RECSEQTHREADS", Refusal::NotANumber, *text);
    case platform::ThreadLimit::Status::TooLarge:
        break;
    }
    return refused("RECSEQTHREADS", Refusal::TooLarge, *text);
}

} // namespace

Result<Settings> read_settings(const SettingTexts& texts, unsigned processors,
                               std::uint64_t memory_floor) {
    auto memory = memory_budget(texts.memory, memory_floor);
    // A refused RECSEQMEM returns here, before RECSEQTHREADS is looked at.
    if (const Stop* stop = stop_of(memory))
        return *stop;
    auto threads = thread_count(texts.threads, processors);
    if (const Stop* stop = stop_of(threads))
        return *stop;
    return Settings{std::get<std::uint64_t>(memory), std::get<std::size_t>(threads)};
}

Result<Settings> read_settings(std::uint64_t memory_floor) {
    // get_env gives nothing for an unset variable, which selects the defaults above.
    return read_settings({platform::get_env("RECSEQMEM"), platform::get_env("RECSEQTHREADS")},
                         platform::processor_count(), memory_floor);
}

} // namespace tarv::recseq
