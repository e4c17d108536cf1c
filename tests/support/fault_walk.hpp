#pragma once
// Walking every failure a run can meet: count the operations of a clean run, then make each
// one of each kind fail in turn.
//
//     for (const platform::Fault& fault : test::every_fault([&] { reset(); run(); })) {
//         SCOPED_TRACE(test::describe(fault));
//         reset();
//         const platform::FaultPlan plan(fault);
//         ... run, check
//     }

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/fault_injection.hpp"

namespace tarv::test {

// The operation counts of one clean run, by kind.
using FaultCounts = std::map<platform::FaultOp, std::uint64_t>;

inline FaultCounts count_operations(const std::function<void()>& clean_run) {
    const platform::FaultPlan counting;
    clean_run();
    FaultCounts counts;
    for (const platform::FaultOp op : platform::kFaultOps)
        counts[op] = counting.count(op);
    return counts;
}

// Each operation of each kind, failing with ENOSPC where a full disk is what makes it fail
// (writes and flushes), with EIO elsewhere.
inline std::vector<platform::Fault> every_fault(const FaultCounts& counts) {
    std::vector<platform::Fault> faults;
    for (const auto& [op, count] : counts) {
        const int error =
            op == platform::FaultOp::Write || op == platform::FaultOp::Fsync ? ENOSPC : EIO;
        for (std::uint64_t n = 1; n <= count; ++n)
            faults.push_back({op, n, error});
    }
    return faults;
}

// "fsync #2 of 3", for traces.
inline std::string describe(const platform::Fault& fault, const FaultCounts& counts) {
    return std::string(platform::fault_op_name(fault.op)) + " #" + std::to_string(fault.nth) +
           " of " + std::to_string(counts.at(fault.op));
}

} // namespace tarv::test
