#pragma once
// Made failures of the system calls that put data on the disk, for tests.
//
// Every write, fsync (of a file or a directory), rename (and the link that names an unnamed file
// before its rename), close and setting of a file's time in platform/ goes through the
// checked_... wrappers below. They behave exactly as the system calls do until a test arms a
// FaultPlan:
//
//     platform::FaultPlan counting;                  // count only: nothing fails
//     run_the_program();
//     const auto fsyncs = counting.count(platform::FaultOp::Fsync);
//
//     platform::FaultPlan plan({platform::FaultOp::Fsync, 2, ENOSPC}); // the 2nd fsync from now
//     run_the_program();                                               // ... fails with ENOSPC
//     EXPECT_TRUE(plan.fired());
//
// The switch lives in the process only (no environment variable, no file): nothing a user does
// can arm it. Disarmed, a wrapper costs one relaxed atomic load besides the system call. One plan
// at a time; the counters are atomic, so operations on several threads are all counted (their
// order among the threads is theirs).

#include <sys/types.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string_view>

namespace tarv::platform {

enum class FaultOp : unsigned char {
    Write,   // write(2), and ftruncate(2): the calls that change a file's bytes
    Fsync,   // fsync(2) of a file
    DirSync, // fsync(2) of a directory, so that a new name lasts
    Rename,  // rename(2), and linkat(2) where it names a file that a rename then moves
    Close,   // close(2) of a writer, binary file, printer or stamp file (not of text readers)
    SetTime, // futimens(2)
};

inline constexpr std::array kFaultOps = {FaultOp::Write,  FaultOp::Fsync, FaultOp::DirSync,
                                         FaultOp::Rename, FaultOp::Close, FaultOp::SetTime};

// "write", "fsync", ...: for test names and messages.
std::string_view fault_op_name(FaultOp op);

struct Fault {
    enum class Repeat {
        Once,       // only the nth operation fails
        FromThenOn, // the nth and every later one of its kind fail (a disk that stays full)
    };
    FaultOp op = FaultOp::Write;
    std::uint64_t nth = 1; // counted from 1, from the moment the plan is armed
    int error = EIO;
    Repeat repeat = Repeat::Once;
    // For a write: the failing write first puts out the first half of its bytes and reports
    // that short count, as a write that fills the disk does; the write that goes on with the
    // rest (the next operation of the kind) is the one that fails.
    bool part_written = false;
};

// Armed from construction to destruction; counts every operation of every kind meanwhile.
class FaultPlan {
public:
    // Count only: nothing fails.
    FaultPlan();
    explicit FaultPlan(const Fault& fault);
    ~FaultPlan();
    FaultPlan(const FaultPlan&) = delete;
    FaultPlan& operator=(const FaultPlan&) = delete;

    // How many operations of the kind were attempted since the plan was armed (failed ones
    // included).
    std::uint64_t count(FaultOp op) const;
    // True once the planned failure happened.
    bool fired() const;
};

// The system calls, as the system defines them, with a failure in their place when one is due.
// A failing close still closes the descriptor, as a close that reports an error does.
ssize_t checked_write(int fd, const void* data, std::size_t size);
int checked_ftruncate(int fd, off_t size);
int checked_fsync(int fd);
int checked_fsync_directory(int fd);
int checked_rename(const char* from, const char* to);
int checked_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags);
int checked_close(int fd);
int checked_futimens(int fd, const struct timespec times[2]);

} // namespace tarv::platform
