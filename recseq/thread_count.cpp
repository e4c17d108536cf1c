/*
 * Picks the sort's thread count: the processor count (at least 1), lowered by the cap text when
 * that is a whole number of at least 1.
 */
#include "recseq/thread_count.hpp"

#include <algorithm>
#include <thread>

#include "platform/environment.hpp"
#include "recseq/command_line.hpp"

namespace tarv::recseq {

std::size_t thread_count(unsigned processors, const std::optional<std::string>& cap) {
    std::size_t threads = std::max(1u, processors);
    // Example: 8 processors with cap "3" give 3, while "3x", "" or "0" leave 8.
    if (cap && !cap->empty() && cap->find_first_not_of("0123456789") == std::string::npos) {
        const std::uint64_t limit = leading_number(*cap).value_or(0);
        if (limit >= 1)
            threads = static_cast<std::size_t>(std::min<std::uint64_t>(threads, limit));
    }
    return threads;
}

std::size_t thread_count() {
    return thread_count(std::thread::hardware_concurrency(), platform::get_env("RECSEQTHREADS"));
}

} // namespace tarv::recseq
