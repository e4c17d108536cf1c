// redate against a failing time setting or close: a stamp that could not be set is reported with
// the file's stamp as it still is, the other files of the run are set, and no file's bytes change.

#include "kit/test_backend.hpp"
#include "redate/redate.hpp"
#include "stamp_helpers.hpp"
#include "support/fault_walk.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarv::redate {
namespace {

using platform::FaultOp;
using test::LocalTime;
using test::mtime;

const std::string kData = "data\r\n";

struct File {
    const char* name;
    const char* shown;
    LocalTime old_time;
    const char* old_text; // the old stamp as the message shows it
};

const File kFiles[] = {
    {"a.txt", "A.TXT", {1990, 1, 1, 0, 0, 0}, "01/01/90 00:00"},
    {"b.txt", "B.TXT", {1991, 2, 2, 0, 0, 0}, "02/02/91 00:00"},
};
const LocalTime kNew{2003, 1, 2, 4, 5, 0};

class RedateFaults : public ::testing::Test {
protected:
    // Both files of the pattern get the typed date.
    Outcome run() {
        for (const File& f : kFiles) {
            test::write_file(dir / f.name, kData);
            test::set_mtime(dir / f.name, f.old_time);
        }
        screen.reset(); // a fresh screen on a fresh back end for each run
        backend = std::make_unique<kit::TestBackend>();
        screen = std::make_unique<kit::Screen>(*backend);
        EXPECT_TRUE(backend->push("'0102030405' Enter Enter")) << backend->error();
        return redate::run(*screen, "*.txt", [] {
            return platform::DosStamp{static_cast<std::uint16_t>((20 << 9) | (6 << 5) | 15), 0};
        });
    }

    test::TempDir dir;
    test::ScopedCwd cwd{dir.path()};
    std::unique_ptr<kit::TestBackend> backend;
    std::unique_ptr<kit::Screen> screen;
};

TEST_F(RedateFaults, AStampThatCannotBeSetIsReportedAndTheRunGoesOn) {
    const test::FaultCounts counts = test::count_operations([&] {
        ASSERT_EQ(run().status, 0);
        for (const File& f : kFiles)
            ASSERT_EQ(mtime(dir / f.name), kNew);
    });
    ASSERT_EQ(counts.at(FaultOp::SetTime), 2u);

    for (const platform::Fault& fault : test::every_fault(counts)) {
        SCOPED_TRACE(test::describe(fault, counts));
        const platform::FaultPlan plan(fault);
        const Outcome out = run();
        EXPECT_TRUE(plan.fired());
        // The files are opened only to read and set their stamps: a failed close loses nothing.
        const File* unset = fault.op == FaultOp::SetTime ? &kFiles[fault.nth - 1] : nullptr;
        EXPECT_EQ(out.status, unset ? 1 : 0);
        for (const File& f : kFiles) {
            EXPECT_EQ(mtime(dir / f.name), &f == unset ? f.old_time : kNew) << f.name;
            EXPECT_EQ(test::read_file(dir / f.name), kData);
        }
        if (unset) { // the failure stays on top of the screen to the end
            EXPECT_EQ(backend->trimmed(0), std::string("File ") + unset->shown);
            EXPECT_EQ(backend->trimmed(1), std::string("File date/time could not be changed, "
                                                       "still ") +
                                               unset->old_text);
        }
    }
}

} // namespace
} // namespace tarv::redate
