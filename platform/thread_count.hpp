#pragma once
// How many threads a pass over the data runs on: one per processor, fewer when a setting limits
// them, and never more than the pass gains from. Also the machine's processor count and the
// reading of a limit as a setting writes it.

#include <cstddef>
#include <string_view>

namespace tarv::platform {

// The processors this process may run on (its affinity, as `taskset` sets it), else those of
// the machine; 0 when the system does not tell.
unsigned processor_count();

struct ThreadRule {
    std::size_t processors = 0; // what the threads are spread over; 0 (unknown) counts as 1
    std::size_t limit = 0;      // the most a setting allows; 0 when nothing is set
    std::size_t most = 0;       // the most the pass gains from; 0 when it has no such cap
};

// The smallest of the processors (at least 1), the limit and the cap.
std::size_t thread_count(const ThreadRule& rule);

// A thread limit read from a setting's text: a whole number of at least 1, blanks and tabs
// around it allowed.
struct ThreadLimit {
    enum class Status {
        Read,       // `threads` holds the limit
        NotANumber, // the text is no whole number of at least 1 (0 included)
        TooLarge,   // the number does not fit in a std::size_t
    };
    Status status = Status::NotANumber;
    std::size_t threads = 0;
};
ThreadLimit parse_thread_limit(std::string_view text);

} // namespace tarv::platform
