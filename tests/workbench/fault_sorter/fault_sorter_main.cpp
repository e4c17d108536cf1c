// The sorter as the workbench's tests start it when the index is to be rewritten on a failing
// disk: the real sorter, run under a FaultPlan that the test describes in the environment.
//   TARV_TEST_SORTER_FAULT="write 2"   the 2nd write fails with EIO (kinds as fault_op_name
//                                      gives them); unset: nothing fails
//   TARV_TEST_SORTER_COUNTS=FILE       the operations of the run, one "kind count" line each,
//                                      written to FILE (which the plan does not count)

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fault_injection.hpp"
#include "recseq/program.hpp"

namespace {

using tarv::platform::Fault;
using tarv::platform::FaultPlan;
using tarv::platform::kFaultOps;

std::optional<Fault> fault_from(const char* text) {
    if (text == nullptr)
        return std::nullopt;
    std::istringstream in(text);
    std::string kind;
    Fault fault;
    in >> kind >> fault.nth;
    for (const auto op : kFaultOps) {
        if (tarv::platform::fault_op_name(op) == kind) {
            fault.op = op;
            return fault;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::optional<Fault> fault = fault_from(std::getenv("TARV_TEST_SORTER_FAULT"));
    std::optional<FaultPlan> plan;
    if (fault)
        plan.emplace(*fault);
    else
        plan.emplace();
    const int status = tarv::recseq::run_program(args);
    std::ostringstream counts;
    for (const auto op : kFaultOps)
        counts << tarv::platform::fault_op_name(op) << ' ' << plan->count(op) << '\n';
    plan.reset();
    if (const char* file = std::getenv("TARV_TEST_SORTER_COUNTS"))
        std::ofstream(file) << counts.str();
    return status;
}
