// The sorter against failing writes, flushes, renames and closes, through its entry point: every
// failure is reported, the input holds its old contents or the whole result, the backup is the
// earlier one or a whole copy, and no temporary file is left.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "recseq/outcome.hpp"
#include "recseq/program.hpp"
#include "support/fault_walk.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

namespace tarv::recseq {
namespace {

using platform::FaultOp;
using ::testing::AnyOf;
using ::testing::HasSubstr;

const std::string kOldBackup = "an earlier backup\r\n";

// Records of 30 characters in an order of their own: with a 16K window they go through several
// runs in the temporary file and merges of runs before the result is written.
std::string unsorted_records(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::string key = std::to_string((i * 7919) % count + 100000);
        text += key + std::string(24, static_cast<char>('a' + i % 26)) + "\r\n";
    }
    return text;
}

std::string sorted_records(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at) + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    std::sort(lines.begin(), lines.end());
    std::string joined;
    for (const std::string& line : lines)
        joined += line;
    return joined;
}

struct RunResult {
    int status = 0;
    std::string out;
};

class RecseqFaults : public ::testing::Test {
protected:
    RunResult run() {
        test::write_file(dir / "DATA.TXT", input);
        test::write_file(dir / "DATA.BAK", kOldBackup);
        ::testing::internal::CaptureStdout();
        RunResult result;
        result.status = run_program({"data.txt", "40", "1-6", "/Q"}, 0); // runs in small windows
        result.out = ::testing::internal::GetCapturedStdout();
        return result;
    }

    test::TempDir dir;
    test::ScopedCwd cwd{dir.path()};
    test::ScopedEnv temp{"TEMP", std::nullopt}; // the temporary goes beside the input
    test::ScopedEnv memory{"RECSEQMEM", "16K"};
    const std::string input = unsorted_records(3000);
};

TEST_F(RecseqFaults, EveryFailureIsReportedAndNoFileIsLostOrHalfWritten) {
    const std::string sorted = sorted_records(input);
    const test::FaultCounts counts = test::count_operations([&] {
        const RunResult clean = run();
        ASSERT_EQ(clean.status, kExitOk) << clean.out;
        ASSERT_EQ(test::read_file(dir / "DATA.TXT"), sorted);
    });
    ASSERT_GE(counts.at(FaultOp::Write), 4u); // backup, runs, merged runs, result
    const std::vector<std::string> files = {"DATA.BAK", "DATA.TXT"};

    for (const platform::Fault& fault : test::every_fault(counts)) {
        SCOPED_TRACE(test::describe(fault, counts));
        const platform::FaultPlan plan(fault);
        const RunResult result = run();
        EXPECT_TRUE(plan.fired());
        const std::string now = test::read_file(dir / "DATA.TXT");
        const std::string backup = test::read_file(dir / "DATA.BAK");
        if (result.status == kExitOk) {
            // Only what cannot lose data may pass unreported: the flush of a directory, and a
            // close (of a file only read, of one already flushed, or of the temporary).
            EXPECT_TRUE(fault.op == FaultOp::DirSync || fault.op == FaultOp::Close);
            EXPECT_EQ(now, sorted);
            EXPECT_EQ(backup, input);
        } else {
            EXPECT_EQ(result.status, kExitWriteError);
            EXPECT_THAT(result.out, AnyOf(HasSubstr("Error writing to DATA.BAK"),
                                          HasSubstr("Error writing to DATA.$$$"),
                                          HasSubstr("Error writing to DATA.TXT")));
            EXPECT_EQ(now, input);
            EXPECT_TRUE(backup == kOldBackup || backup == input);
        }
        EXPECT_EQ(dir.names(), files); // no .$$$, no temporary of the result
    }
}

} // namespace
} // namespace tarv::recseq
