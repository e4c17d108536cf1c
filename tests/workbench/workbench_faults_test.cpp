// The workbench's own files against failing writes, flushes, renames and closes: the
// configuration rewrite, the index build and the reject file. Every failure is reported with the
// file-error message, and no file the user had is lost or left half written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_error.hpp"
#include "support/fault_walk.hpp"
#include "support/recording_reporter.hpp"
#include "support/reject_stamps.hpp"
#include "support/standard_template.hpp"
#include "support/temp_dir.hpp"
#include "workbench/catalog/file_names.hpp"
#include "workbench/catalog/index_builder.hpp"
#include "workbench/session/config_file.hpp"

namespace tarv::workbench {
namespace {

using platform::FaultOp;
using ::testing::AnyOf;
using ::testing::ElementsAre;

const std::string kOldConfig = "PATH=C:\\OLD\\OLD.CAT\r\nLINES=50\r\n";
const std::string kOldRejects = "*** 01/02/93 10:00:00 - OLD.CAT\r\nan old reject\r\n";

std::string pad(std::string s, std::size_t width, bool right = false) {
    while (s.size() < width)
        s = right ? " " + s : s + " ";
    return s;
}

// An entry in the standard layout: two header lines, a title, a blank line.
std::string entry(const std::string& name_cell, const std::string& date) {
    return pad("[71234,567]", 15) + "Lib: 7\r\n" + pad(name_cell, 14) +
           "  Bytes:" + pad("100", 7, true) + ", Count:" + pad("12", 5, true) + ", " + date +
           "\r\n   Title: a file\r\n\r\n";
}

// The reject file with its header lines' time stamps blanked out.
std::string unstamped(const std::string& rejects) {
    return test::unstamped_rejects(rejects, "*** STAMP - ");
}

class WorkbenchFaults : public ::testing::Test {
protected:
    WorkbenchFaults() : names(name_files({dir / "bin/", dir / "home/", std::nullopt})) {
        test::write_file(dir / "bin/TARVSTD.TPL", "");
        test::write_file(dir / "home/.keep", "");
    }

    test::TempDir dir;
    FileNames names;
    Settings settings;
};

TEST_F(WorkbenchFaults, TheConfigurationIsTheOldOneOrTheWholeNewOne) {
    test::RecordingReporter reporter;
    const auto rewrite = [&] {
        test::write_file(dir / "home/TARVEN.CFG", kOldConfig);
        reporter = {};
        return write_config(names, settings, reporter);
    };
    std::string clean;
    const test::FaultCounts counts = test::count_operations([&] {
        ASSERT_EQ(rewrite(), ConfigWrite::Written);
        clean = test::read_file(dir / "home/TARVEN.CFG");
    });
    ASSERT_GE(counts.at(FaultOp::Write), 1u);
    const std::vector<std::string> files = test::entry_names(dir / "home");
    const std::string message = file_error_message(names.config.full_name, FileVerb::Write);

    for (const platform::Fault& fault : test::every_fault(counts)) {
        SCOPED_TRACE(test::describe(fault, counts));
        const platform::FaultPlan plan(fault);
        const ConfigWrite result = rewrite();
        EXPECT_TRUE(plan.fired());
        // Harmless: the flush of the directory (best effort) and the close of a file already
        // flushed and in place.
        if (fault.op == FaultOp::DirSync || fault.op == FaultOp::Close) {
            EXPECT_EQ(result, ConfigWrite::Written);
            EXPECT_TRUE(reporter.file_errors.empty());
            EXPECT_EQ(test::read_file(dir / "home/TARVEN.CFG"), clean);
        } else {
            EXPECT_EQ(result, ConfigWrite::WriteError);
            EXPECT_EQ(reporter.file_errors, std::vector<std::string>{message});
            EXPECT_EQ(test::read_file(dir / "home/TARVEN.CFG"), kOldConfig);
        }
        EXPECT_EQ(test::entry_names(dir / "home"), files); // no temporary left
    }
}

// A catalog of `pairs` good entries, each followed by one the template rejects.
std::string catalog_of(int pairs) {
    std::string catalog;
    for (int i = 0; i < pairs; ++i) {
        catalog += entry("ONE.ZIP/Bin", "07-Feb-93");
        catalog += i % 2 == 0 ? entry("SEVENCH.ZI/Bin", "07-Feb-93") // name too long
                              : entry("MONTH.ZIP/Bin", "07-feb-93"); // month in lower case
    }
    return catalog;
}

// True when `part` is `whole` cut off at the start of a header line, or all of it.
bool whole_entries_of(const std::string& part, const std::string& whole) {
    return whole.starts_with(part) &&
           (part.size() == whole.size() || whole.compare(part.size(), 4, "*** ") == 0);
}

// The index and the reject file are written in one pass over the catalog. The index is the
// session's scratch file (removed by the caller after a failed build); the reject file is the
// user's, appended to: it keeps its earlier contents, and of this scan's entries it gets those
// copied before the failure, each whole.
TEST_F(WorkbenchFaults, AFailedIndexBuildIsReportedAndTheRejectFileKeepsWholeEntries) {
    names.catalog = FileSpec::from_full_name(dir / "home/LIB.CAT");
    TemplateTable table;
    ASSERT_TRUE(test::load_standard_template(table));
    const std::string index_failed = file_error_message(names.index.full_name, FileVerb::Write);
    const std::string reject_failed = file_error_message(names.reject.full_name, FileVerb::Write);

    // Two entries; and enough that both files are written in several pieces.
    for (const int pairs : {2, 1500}) {
        SCOPED_TRACE(std::to_string(pairs) + " pairs of entries");
        const std::string catalog = catalog_of(pairs);
        test::write_file(dir / "home/LIB.CAT", catalog);
        test::RecordingReporter reporter;
        const auto build = [&] {
            test::write_file(dir / "home/TARVEN.REJ", kOldRejects);
            reporter = {};
            IndexFile index;
            const IndexBuildOutcome outcome = build_index({names, table, index, reporter});
            index.close();
            return outcome;
        };
        std::string clean_rejects;
        const test::FaultCounts counts = test::count_operations([&] {
            const IndexBuildOutcome outcome = build();
            ASSERT_EQ(outcome.result, BuildResult::Done);
            ASSERT_EQ(outcome.entries, pairs);
            ASSERT_EQ(outcome.rejected, pairs);
            clean_rejects = unstamped(test::read_file(dir / "home/TARVEN.REJ"));
        });
        ASSERT_GE(counts.at(FaultOp::Write), 2u);
        ASSERT_GE(counts.at(FaultOp::Close), 2u);

        for (const platform::Fault& fault : test::every_fault(counts)) {
            SCOPED_TRACE(test::describe(fault, counts));
            const platform::FaultPlan plan(fault);
            const IndexBuildOutcome outcome = build();
            EXPECT_TRUE(plan.fired());
            // Both files are written without a flush to the disk: every failure counts.
            EXPECT_EQ(outcome.result, BuildResult::WriteFailed);
            EXPECT_THAT(reporter.file_errors, ElementsAre(AnyOf(index_failed, reject_failed)));
            const std::string rejects = unstamped(test::read_file(dir / "home/TARVEN.REJ"));
            if (reporter.file_errors == std::vector<std::string>{reject_failed}) {
                EXPECT_EQ(rejects, unstamped(kOldRejects));
            } else {
                EXPECT_TRUE(rejects.starts_with(unstamped(kOldRejects)));
                EXPECT_TRUE(whole_entries_of(rejects, clean_rejects))
                    << rejects.size() << " of " << clean_rejects.size() << " bytes";
            }
            EXPECT_EQ(test::read_file(dir / "home/LIB.CAT"), catalog);
        }
    }
}

} // namespace
} // namespace tarv::workbench
