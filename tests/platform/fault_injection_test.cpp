/*
 * Tests FaultPlan, which counts each kind of file operation made through the checked_* calls for
 * as long as it exists. It makes the nth operation of one kind fail with a chosen errno, EIO when
 * none is given, either once or from then on, and optionally as a write cut short. Writes go into
 * a pipe, a whole ReplacementFile run, and a close. The checks cover the counts, fired(), the
 * state left on disk, and that destroying the plan disarms it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/fault_injection.hpp"
#include "platform/replacement_file.hpp"
#include "support/temp_dir.hpp"

namespace tarv::platform {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Writes one byte to a pipe `times` times; the results, one character each ('+' or the errno).
std::string write_bytes(int times) {
    // A pipe takes writes with no file system in the way, and four bytes fit without blocking.
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return "no pipe";
    std::string results;
    for (int i = 0; i < times; ++i) {
        errno = 0;
        const bool ok = checked_write(pipe_fds[1], "x", 1) == 1;
        // The plan {Write, 2} turns four writes into "+E++": the second fails with the default
        // EIO.
        results += ok ? '+' : (errno == ENOSPC ? 'S' : errno == EIO ? 'E' : '?');
    }
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    return results;
}

TEST(FaultPlan, FailsTheNthOperationOfItsKindWithItsError) {
    struct Case {
        Fault fault;
        std::string expected;
    };
    const Case cases[] = {
        {{FaultOp::Write, 2}, "+E++"},
        {{FaultOp::Write, 1, ENOSPC}, "S+++"},
        {{FaultOp::Write, 3, ENOSPC, Fault::Repeat::FromThenOn}, "++SS"},
        {{FaultOp::Write, 9}, "++++"},
        {{FaultOp::Fsync, 1}, "++++"}, // another kind: writes go through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(fault_op_name(c.fault.op)) + " #" + std::to_string(c.fault.nth));
        // The plan is rebuilt on each pass, so counts start again at zero for every case.
        const FaultPlan plan(c.fault);
        EXPECT_EQ(write_bytes(4), c.expected);
        // Failed writes are counted too: four attempts give four even when one of them fails.
        EXPECT_EQ(plan.count(FaultOp::Write), 4u);
        EXPECT_EQ(plan.fired(), c.expected.find_first_not_of('+') != std::string::npos);
    }
    EXPECT_EQ(write_bytes(2), "++"); // disarmed with the plan
}

// A write that fills the disk: half its bytes go out and their count comes back; the write that
// goes on with the rest fails, and later ones go through again.
TEST(FaultPlan, APartWrittenWriteIsCutShortAndTheNextOneFails) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    std::string results;
    {
        // The fifth field makes the second write partial. Two of its four bytes go out and 2 comes
        // back, the third write fails with ENOSPC, and the fourth goes through: 4 + 2 + 4 = 10
        // bytes.
        const FaultPlan plan({FaultOp::Write, 2, ENOSPC, Fault::Repeat::Once, true});
        for (int i = 0; i < 4; ++i) {
            errno = 0;
            const ssize_t n = checked_write(pipe_fds[1], "abcd", 4);
            results += n >= 0 ? std::to_string(n) : (errno == ENOSPC ? "S" : "?");
        }
        EXPECT_TRUE(plan.fired());
    }
    // The buffer is larger than 10 bytes, so the read also shows that nothing beyond those bytes
    // reached the pipe.
    char got[16] = {};
    EXPECT_EQ(::read(pipe_fds[0], got, sizeof got), 10);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    EXPECT_EQ(results, "42S4");
    EXPECT_EQ(std::string(got, 10), "abcdababcd");
}

TEST(FaultPlan, CountsEachKindOfARunAndMakesEachFailInTurn) {
    TempDir dir;
    write_file(dir / "OUT.TXT", "old\r\n");
    const auto replace = [&] {
        ReplacementFile out;
        if (out.open(dir / "OUT.TXT", ReplacementFile::Temporary::Named) != ReplaceError::None)
            return ReplaceError::Create;
        out.write("new\n");
        return out.commit();
    };
    // Indexed by the FaultOp value; kFaultOps lists the kinds to read back.
    std::uint64_t counts[kFaultOps.size()] = {};
    {
        // A plan built without a fault only counts and fails nothing.
        const FaultPlan counting;
        ASSERT_EQ(replace(), ReplaceError::None);
        EXPECT_FALSE(counting.fired());
        for (const FaultOp op : kFaultOps)
            counts[static_cast<std::size_t>(op)] = counting.count(op);
    }
    // One replacement makes exactly one operation of each of these five kinds, so {Rename, 1}
    // below hits its only rename.
    EXPECT_EQ(counts[static_cast<std::size_t>(FaultOp::Write)], 1u);
    EXPECT_EQ(counts[static_cast<std::size_t>(FaultOp::Rename)], 1u);
    EXPECT_EQ(counts[static_cast<std::size_t>(FaultOp::Fsync)], 1u);
    EXPECT_EQ(counts[static_cast<std::size_t>(FaultOp::DirSync)], 1u);
    EXPECT_EQ(counts[static_cast<std::size_t>(FaultOp::Close)], 1u);
    // The "new\n" written comes out as "new\r\n", so the write turns LF into CRLF.
    EXPECT_EQ(read_file(dir / "OUT.TXT"), "new\r\n");

    write_file(dir / "OUT.TXT", "old\r\n");
    const FaultPlan failing({FaultOp::Rename, 1});
    EXPECT_EQ(replace(), ReplaceError::Commit);
    EXPECT_TRUE(failing.fired());
    EXPECT_EQ(read_file(dir / "OUT.TXT"), "old\r\n");
    // A failed commit leaves the old contents and removes the named temporary, so only OUT.TXT
    // remains.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"OUT.TXT"});
}

TEST(FaultPlan, AFailedCloseStillClosesTheDescriptor) {
    TempDir dir;
    const int fd = ::open((dir / "f").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    const FaultPlan plan({FaultOp::Close, 1});
    // The close reports -1 with EIO, yet F_GETFD failing afterwards shows the descriptor was
    // released anyway.
    EXPECT_EQ(checked_close(fd), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1); // no longer open
}

} // namespace
} // namespace tarv::platform
