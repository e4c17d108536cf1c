#include "platform/thread_count.hpp"

#include <sched.h>

#include <algorithm>
#include <limits>
#include <thread>

namespace tarv::platform {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

unsigned processor_count() {
    // The processors this process may run on: `taskset -c 0,1` gives 2 on a machine of 8. A
    // set too large for the call's fixed mask (machines of more than 1024 processors) falls back
    // to the machine's count.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        const int usable = CPU_COUNT(&allowed);
        if (usable > 0)
            return static_cast<unsigned>(usable);
    }
    return std::thread::hardware_concurrency();
}

std::size_t thread_count(const ThreadRule& rule) {
    std::size_t threads = std::max<std::size_t>(1, rule.processors);
    if (rule.limit != 0)
        threads = std::min(threads, rule.limit);
    if (rule.most != 0)
        threads = std::min(threads, rule.most);
    return threads;
}

ThreadLimit parse_thread_limit(std::string_view text) {
    const std::string_view digits = trimmed(text);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return {ThreadLimit::Status::NotANumber, 0};
    constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
    std::size_t limit = 0;
    for (const char c : digits) {
        const auto digit = static_cast<std::size_t>(c - '0');
        if (limit > (kMax - digit) / 10)
            return {ThreadLimit::Status::TooLarge, 0};
        limit = limit * 10 + digit;
    }
    if (limit == 0)
        return {ThreadLimit::Status::NotANumber, 0};
    return {ThreadLimit::Status::Read, limit};
}

} // namespace tarv::platform
