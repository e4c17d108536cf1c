// pullgen against failing writes, flushes, renames and closes: every one is reported or harmless,
// and the earlier download list is kept whole or replaced whole.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/file_error.hpp"
#include "pullgen/messages.hpp"
#include "pullgen/pullgen.hpp"
#include "support/fault_walk.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::pullgen {
namespace {

using platform::FaultOp;

const std::string kOldList = ";1;OLD.ZIP[1,1];OLD.ZIP;1\r\n";

struct RunResult {
    int status = 0;
    std::string out;
};

class PullgenFaults : public ::testing::Test {
protected:
    PullgenFaults() {
        std::filesystem::copy_file(std::string(TARV_SOURCE_DIR) + "/data/SAMPLE.CAT",
                                   dir / "SAMPLE.CAT");
        std::filesystem::copy_file(std::string(TARV_BIN_DIR) + "/TARVSTD.TPL", dir / "TARVSTD.TPL");
        catalog = test::read_file(dir / "SAMPLE.CAT");
    }

    RunResult run() {
        test::write_file(dir / "SAMPLE.DL", kOldList);
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* out = ::open_memstream(&text, &size);
        RunResult result;
        result.status = pullgen::run({"sample.cat"}, out);
        std::fclose(out);
        result.out.assign(text, size);
        std::free(text);
        return result;
    }

    test::TempDir dir;
    test::ScopedCwd cwd{dir.path()}; // the template is found in the current directory
    std::string catalog;
};

TEST_F(PullgenFaults, EveryFailureIsReportedOrHarmlessAndTheListIsOldOrNew) {
    std::string clean_list;
    const test::FaultCounts counts = test::count_operations([&] {
        ASSERT_EQ(run().status, kStatusDone);
        clean_list = test::read_file(dir / "SAMPLE.DL");
    });
    ASSERT_GE(counts.at(FaultOp::Write), 1u);
    ASSERT_GE(counts.at(FaultOp::Fsync), 1u);
    ASSERT_GE(counts.at(FaultOp::Rename), 1u);
    const std::vector<std::string> files = dir.names();
    const std::string message = file_error_message(
        make_file_names("sample.cat", nullptr).destination.full_name, FileVerb::Write);

    for (const platform::Fault& fault : test::every_fault(counts)) {
        SCOPED_TRACE(test::describe(fault, counts));
        const platform::FaultPlan plan(fault);
        const RunResult result = run();
        EXPECT_TRUE(plan.fired());
        // Harmless: the flush of the directory (best effort) and the close of a list already
        // flushed and in place.
        const bool harmless = fault.op == FaultOp::DirSync || fault.op == FaultOp::Close;
        if (harmless) {
            EXPECT_EQ(result.status, kStatusDone) << result.out;
            EXPECT_EQ(test::read_file(dir / "SAMPLE.DL"), clean_list);
        } else {
            EXPECT_EQ(result.status, kStatusFileError);
            EXPECT_NE(result.out.find(message), std::string::npos) << result.out;
            EXPECT_EQ(test::read_file(dir / "SAMPLE.DL"), kOldList);
        }
        EXPECT_EQ(test::read_file(dir / "SAMPLE.CAT"), catalog);
        EXPECT_EQ(dir.names(), files); // no temporary left beside the list
    }
}

} // namespace
} // namespace tarv::pullgen
