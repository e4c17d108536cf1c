/*
 * Routes each disk-changing system call through one global plan that counts calls per kind and,
 * once a target is armed, replaces the nth call of that kind with a failure and a chosen errno. A
 * FaultPlan resets the counters and arms the plan in its constructor, then disarms it in its
 * destructor. The checked_ wrappers ask fault_due, which does nothing more while disarmed. A
 * partial write plan halves one write and leaves a flag so that the next write fails.
 */
#include "platform/fault_injection.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cassert>

namespace tarv::platform {
namespace {

constexpr std::size_t kOpCount = kFaultOps.size();
// Stored in op when only counting: no FaultOp converts to it, so no call is chosen to fail.
constexpr int kCountOnly = -1;

std::size_t index_of(FaultOp op) {
    return static_cast<std::size_t>(op);
}

// The armed plan. Its fields are set before `armed` is raised and read only while it is.
struct PlanState {
    std::atomic<bool> armed{false};
    std::atomic<int> op{kCountOnly};
    std::atomic<std::uint64_t> nth{0};
    std::atomic<int> error{EIO};
    std::atomic<bool> repeat{false};
    std::atomic<bool> part_written{false};   // the next failing write puts out half its bytes
    std::atomic<bool> carry_on_fails{false}; // such a write was cut short: the next one fails
    std::atomic<bool> fired{false};
    std::array<std::atomic<std::uint64_t>, kOpCount> counts{};
};

PlanState g_plan;

// Counts the operation; true (errno set) when it is to fail.
bool fault_due_armed(FaultOp op) {
    // Counts from 1: the first call after arming gets n = 1, matching Fault::nth.
    const std::uint64_t n = g_plan.counts[index_of(op)].fetch_add(1) + 1;
    // A write after a half-written one fails whatever op is planned; exchange clears the flag, so
    // only that one write fails this way.
    if (op == FaultOp::Write && g_plan.carry_on_fails.exchange(false)) {
        errno = g_plan.error.load();
        return true;
    }
    if (g_plan.op.load() != static_cast<int>(op))
        return false;
    const std::uint64_t nth = g_plan.nth.load();
    // With nth = 2, call 1 passes and call 2 fails; call 3 fails only when repeat is set.
    if (n != nth && !(n > nth && g_plan.repeat.load()))
        return false;
    g_plan.fired.store(true);
    errno = g_plan.error.load();
    return true;
}

bool fault_due(FaultOp op) {
    // The relaxed load is the whole cost while disarmed; nothing is counted until armed reads
    // true.
    return g_plan.armed.load(std::memory_order_relaxed) && fault_due_armed(op);
}

void arm(int op, const Fault& fault) {
    // Every field is written before armed is raised last, so a wrapper that sees armed finds the
    // whole plan.
    assert(!g_plan.armed.load() && "one FaultPlan at a time");
    for (auto& count : g_plan.counts)
        count.store(0);
    g_plan.op.store(op);
    g_plan.nth.store(fault.nth);
    g_plan.error.store(fault.error);
    g_plan.repeat.store(fault.repeat == Fault::Repeat::FromThenOn);
    g_plan.part_written.store(fault.part_written);
    g_plan.carry_on_fails.store(false);
    g_plan.fired.store(false);
    g_plan.armed.store(true);
}

} // namespace

std::string_view fault_op_name(FaultOp op) {
    switch (op) {
    case FaultOp::Write:
        return "write";
    case FaultOp::Fsync:
        return "fsync";
    case FaultOp::DirSync:
        return "dirsync";
    case FaultOp::Rename:
        return "rename";
    case FaultOp::Close:
        return "close";
    case FaultOp::SetTime:
        return "settime";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

FaultPlan::FaultPlan() {
    arm(kCountOnly, Fault{});
}

FaultPlan::FaultPlan(const Fault& fault) {
    arm(static_cast<int>(fault.op), fault);
}

FaultPlan::~FaultPlan() {
    // Counts and the fired flag stay as they are; the next arm resets them.
    g_plan.armed.store(false);
}

std::uint64_t FaultPlan::count(FaultOp op) const {
    return g_plan.counts[index_of(op)].load();
}

bool FaultPlan::fired() const {
    return g_plan.fired.load();
}

ssize_t checked_write(int fd, const void* data, std::size_t size) {
    if (!fault_due(FaultOp::Write))
        return ::write(fd, data, size);
    // Only the first due write of a partial plan is cut short: size 10 writes 5 bytes and reports
    // 5. A write of one byte cannot be halved and fails outright.
    if (g_plan.part_written.exchange(false) && size > 1) {
        const ssize_t n = ::write(fd, data, size / 2);
        // Only a write that went through sets up the failing follow-up; a real error is returned
        // as is.
        if (n >= 0)
            g_plan.carry_on_fails.store(true);
        return n;
    }
    return -1;
}

int checked_ftruncate(int fd, off_t size) {
    if (!fault_due(FaultOp::Write))
        return ::ftruncate(fd, size);
    // A truncate counts as a write; when it takes the planned failure, the pending partial plan is
    // dropped, so no later write is halved.
    g_plan.part_written.store(false);
    return -1;
}

int checked_fsync(int fd) {
    return fault_due(FaultOp::Fsync) ? -1 : ::fsync(fd);
}

int checked_fsync_directory(int fd) {
    return fault_due(FaultOp::DirSync) ? -1 : ::fsync(fd);
}

int checked_rename(const char* from, const char* to) {
    return fault_due(FaultOp::Rename) ? -1 : ::rename(from, to);
}

// Counted as a Rename, the same kind as the rename that follows it.
int checked_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    return fault_due(FaultOp::Rename) ? -1 : ::linkat(from_dir, from, to_dir, to, flags);
}

int checked_close(int fd) {
    if (fault_due(FaultOp::Close)) {
        // The injected errno is kept across the real close, which may overwrite it; the descriptor
        // is still released.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return ::close(fd);
}

int checked_futimens(int fd, const struct timespec times[2]) {
    return fault_due(FaultOp::SetTime) ? -1 : ::futimens(fd, times);
}

} // namespace tarv::platform
