#pragma once
// How many threads the sort uses: one per processor the machine reports, at most the number
// that the environment setting RECSEQTHREADS gives (1: everything on the program's own thread).

#include <cstddef>
#include <optional>
#include <string>

namespace tarv::recseq {

// `processors` as std::thread::hardware_concurrency() reports it (0: unknown, taken as 1);
// `cap` the text of RECSEQTHREADS, which counts only when it is a whole number of at least 1.
std::size_t thread_count(unsigned processors, const std::optional<std::string>& cap);

// The count for this machine and this environment.
std::size_t thread_count();

} // namespace tarv::recseq
