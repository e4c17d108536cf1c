// Print against a port that fails in the middle of the text it buffers: the fault is asked about
// where it happens; Retry sends what the port did not take, so nothing is printed twice or left
// out; Abort stops the print there, with nothing sent after it and no closing form feed.

#include <gtest/gtest.h>

#include <string>

#include "common/template_reader.hpp"
#include "platform/fault_injection.hpp"
#include "support/catalog_names.hpp"
#include "support/recording_reporter.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/catalog_printer.hpp"
#include "workbench/catalog/index_builder.hpp"

namespace tarv::workbench {
namespace {

using platform::Fault;
using platform::FaultOp;

// Enough entries that the print fills the port's buffer several times.
std::string catalog_text() {
    std::string text;
    for (int n = 0; n < 1500; ++n) {
        const std::string name = "F" + std::to_string(n) + ".ZIP/Bin";
        text += "[71234,567]    Lib: 7\r\n" + name + std::string(16 - name.size(), ' ') +
                "Bytes:    100, Count:    1, 01-Feb-93\r\n\r\n   Title: entry " +
                std::to_string(n) + "   \r\n";
    }
    return text;
}

class PrintFaults : public ::testing::Test {
protected:
    PrintFaults() : names(test::catalog_names(dir.path())), port("TARVEN_LPT1", dir / "lpt1.prn") {
        const std::string tpl = std::string(TARV_BIN_DIR) + "/TARVSTD.TPL";
        platform::TextReader stream;
        EXPECT_TRUE(stream.open(tpl));
        EXPECT_EQ(read_template(stream, tpl, table, reporter), TemplateRead::Complete);
        test::write_file(dir / "LIB.CAT", catalog_text());
        IndexFile index;
        EXPECT_EQ(build_index({names, table, index, reporter}).result, BuildResult::Done);
    }

    // Prints the catalog afresh, answering every device error with `answer`.
    PrintEnd print(PrinterChoice answer, int& asked) {
        std::filesystem::remove(dir / "lpt1.prn");
        CriticalError critical([&] {
            ++asked;
            return answer;
        });
        return print_catalog({"LPT1",
                              60,
                              {names.index.full_name, names.catalog.full_name, table, 22},
                              critical,
                              reporter,
                              {}});
    }
    std::string printed() const { return test::read_file(dir / "lpt1.prn"); }
    // Prints the catalog without a fault, counting the port's writes.
    void print_counting_writes(int& asked, std::uint64_t& writes) {
        const platform::FaultPlan counting;
        ASSERT_EQ(print(PrinterChoice::Abort, asked), PrintEnd::Printed);
        writes = counting.count(FaultOp::Write);
    }

    test::TempDir dir;
    FileNames names;
    TemplateTable table;
    test::RecordingReporter reporter;
    test::ScopedEnv port;
};

TEST_F(PrintFaults, RetrySendsTheRestOfTheBufferAndAbortStopsThere) {
    int asked = 0;
    std::uint64_t writes = 0;
    ASSERT_NO_FATAL_FAILURE(print_counting_writes(asked, writes));
    const std::string whole = printed();
    ASSERT_EQ(asked, 0);
    ASSERT_GE(writes, 3u) << "the print should fill the buffer more than once";
    ASSERT_LT(writes, 20u) << "the port is written a buffer at a time, not a line at a time";
    ASSERT_EQ(whole.back(), '\f');

    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {
        {"the first buffer, after the port took half of it", {FaultOp::Write, 1, EIO, {}, true}},
        {"a buffer in the middle, nothing of it taken", {FaultOp::Write, 2, EIO}},
        {"the last buffer, with the closing form feed", {FaultOp::Write, writes, EIO}},
    };
    for (const Case& c : cases) {
        for (const PrinterChoice answer : {PrinterChoice::Retry, PrinterChoice::Abort}) {
            asked = 0;
            std::uint64_t before_fault = 0;
            PrintEnd end{};
            {
                const platform::FaultPlan plan(c.fault);
                end = print(answer, asked);
                EXPECT_TRUE(plan.fired()) << c.name;
            }
            EXPECT_EQ(asked, 1) << c.name
                                << (answer == PrinterChoice::Retry ? ", Retry" : ", Abort");
            const std::string bytes = printed();
            if (answer == PrinterChoice::Retry) {
                EXPECT_EQ(end, PrintEnd::Printed) << c.name;
                EXPECT_EQ(bytes, whole) << c.name << ": nothing twice, nothing left out";
                continue;
            }
            EXPECT_EQ(end, PrintEnd::Aborted) << c.name;
            // What the port took before the fault, and nothing after it.
            before_fault = bytes.size();
            EXPECT_LT(before_fault, whole.size()) << c.name;
            EXPECT_EQ(bytes, whole.substr(0, before_fault)) << c.name;
        }
    }
}

// A long print, whose sends have grown to their largest size: a fault in one of those is asked
// once, Retry sends the rest of it, and Abort keeps what the port took before the fault.
TEST_F(PrintFaults, ALongPrintInItsLargestSendsRetriesAndAbortsAsAShortOneDoes) {
    std::string text;
    for (int n = 0; n < 12; ++n)
        text += catalog_text();
    test::write_file(dir / "LIB.CAT", text);
    IndexFile index;
    ASSERT_EQ(build_index({names, table, index, reporter}).result, BuildResult::Done);
    index.close();
    int asked = 0;
    std::uint64_t writes = 0;
    ASSERT_NO_FATAL_FAILURE(print_counting_writes(asked, writes));
    const std::string whole = printed();
    // 32, 64, 128 KiB, then 256 KiB sends: several of the largest.
    ASSERT_GE(writes, 7u);
    for (const std::uint64_t nth : {writes - 2, writes - 1}) {
        for (const bool part_written : {false, true}) {
            for (const PrinterChoice answer : {PrinterChoice::Retry, PrinterChoice::Abort}) {
                asked = 0;
                PrintEnd end{};
                {
                    const platform::FaultPlan plan({FaultOp::Write, nth, EIO, {}, part_written});
                    end = print(answer, asked);
                    EXPECT_TRUE(plan.fired());
                }
                const std::string bytes = printed();
                const std::string where = "write " + std::to_string(nth) +
                                          (part_written ? ", half taken" : "") +
                                          (answer == PrinterChoice::Retry ? ", Retry" : ", Abort");
                EXPECT_EQ(asked, 1) << where;
                if (answer == PrinterChoice::Retry) {
                    EXPECT_EQ(end, PrintEnd::Printed) << where;
                    EXPECT_EQ(bytes, whole) << where;
                    continue;
                }
                EXPECT_EQ(end, PrintEnd::Aborted) << where;
                // Every send before the fault was taken whole: at least a few hundred KiB.
                EXPECT_GT(bytes.size(), std::size_t{400} << 10) << where;
                EXPECT_LT(bytes.size(), whole.size()) << where;
                EXPECT_EQ(bytes, whole.substr(0, bytes.size())) << where;
            }
        }
    }
}

} // namespace
} // namespace tarv::workbench
