#pragma once
// The disk sort: the input is read once through the sort window; each full window is sorted and
// written to the temporary file as a run, and the runs are merged. A file that fits the window
// is sorted in one step. The sorted file is written beside the input and put in its place only
// when it is complete, so the input holds its old contents or the whole result at every moment.
// A line longer than the record length is one record like any other; a window too small for one
// even when empty gets memory of its own for it. With several threads, windows are sorted and
// written by all of them, and the next window is read while one is sorted.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/binary_file.hpp"
#include "platform/memory_budget.hpp"
#include "recseq/key_order.hpp"
#include "recseq/outcome.hpp"

namespace tarv::recseq {

struct SortJob {
    std::string input;                    // the input's name (upper-cased), as shown in messages
    std::string temp_name;                // the temporary file's name, as shown in messages
    platform::BinaryFile* temp = nullptr; // the temporary file, open for writing and reading
    const KeyOrder* order = nullptr;
    std::size_t record_length = 0;           // the usual longest record: slot size - 1
    platform::MemoryBlock* window = nullptr; // all the sort's memory (see memory_plan.hpp)
    std::size_t threads = 1;                 // threads the sort may use
    std::size_t held_apart = 0;              // bytes of the budget held elsewhere meanwhile
    // Run before the sorted file is begun; a stop ends the sort there, the input untouched.
    std::function<std::optional<Stop>()> before_output;
};

struct SortReport {
    std::uint64_t records = 0;
    bool sorted = false; // false: the file had one record or none, and was left alone
};

Result<SortReport> sort_file(const SortJob& job);

} // namespace tarv::recseq
