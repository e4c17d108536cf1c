#include "recseq/settings.hpp"

#include <algorithm>
#include <limits>
#include <string_view>
#include <thread>

#include "platform/environment.hpp"

namespace tarv::recseq {
namespace {

enum class Refusal { NotANumber, TooLarge };

struct RefusalText {
    std::string_view variable;
    Refusal refusal;
    std::string_view text; // the value follows it
};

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
    return Stop{kExitCommandLine, std::string(variable) + "\n"};
}

Result<std::uint64_t> memory_budget(const std::optional<std::string>& text, std::uint64_t floor) {
    if (!text)
        return std::max(platform::kDefaultMemoryBudget, floor);
    const platform::MemorySize size = platform::parse_memory_size(*text);
    switch (size.status) {
    case platform::MemorySize::Status::Read:
        return std::max(size.bytes, floor);
    case platform::MemorySize::Status::NotASize:
        return refused("RECSEQMEM", Refusal::NotANumber, *text);
    case platform::MemorySize::Status::TooLarge:
        break;
    }
    return refused("RECSEQMEM", Refusal::TooLarge, *text);
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

Result<std::size_t> thread_count(const std::optional<std::string>& text, unsigned processors) {
    const std::size_t machine = std::max(1u, processors);
    if (!text)
        return machine;
    std::string_view digits = *text;
    while (!digits.empty() && is_blank(digits.front()))
        digits.remove_prefix(1);
    while (!digits.empty() && is_blank(digits.back()))
        digits.remove_suffix(1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return refused("RECSEQTHREADS", Refusal::NotANumber, *text);
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    std::size_t cap = 0;
    for (const char c : digits) {
        const auto digit = static_cast<std::size_t>(c - '0');
        if (cap > (kMax - digit) / 10)
            return refused("RECSEQTHREADS", Refusal::TooLarge, *text);
        cap = cap * 10 + digit;
    }
    if (cap == 0)
        return refused("RECSEQTHREADS", Refusal::NotANumber, *text);
    return std::min(machine, cap);
}

} // namespace

Result<Settings> read_settings(const SettingTexts& texts, unsigned processors,
                               std::uint64_t memory_floor) {
    auto memory = memory_budget(texts.memory, memory_floor);
    if (const Stop* stop = stop_of(memory))
        return *stop;
    auto threads = thread_count(texts.threads, processors);
    if (const Stop* stop = stop_of(threads))
        return *stop;
    return Settings{std::get<std::uint64_t>(memory), std::get<std::size_t>(threads)};
}

Result<Settings> read_settings(std::uint64_t memory_floor) {
    return read_settings({platform::get_env("RECSEQMEM"), platform::get_env("RECSEQTHREADS")},
                         std::thread::hardware_concurrency(), memory_floor);
}

} // namespace tarv::recseq
