#include "platform/replacement_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

#include "platform/descriptor.hpp"
#include "platform/fault_injection.hpp"
#include "platform/name_resolver.hpp"

namespace tarv::platform {
namespace {

// A large file is handed to the disk in steps of this size while it is written, so the flush
// at the commit has little left to do.
constexpr std::uint64_t kWritebackStep = std::uint64_t{2} << 20;
constexpr int kMaxLinkHops = 40;
constexpr int kNameAttempts = 100;
constexpr std::string_view kSuffixLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;

constexpr int kHeldSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Holds the signals that end a program back for its lifetime, so that a temporary's name and
// its watch (or a link and the rename that takes it away) come and go together.
class SignalHold {
public:
    SignalHold() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signo : kHeldSignals)
            sigaddset(&set, signo);
        ::sigprocmask(SIG_BLOCK, &set, &old_);
    }
    ~SignalHold() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalHold(const SignalHold&) = delete;
    SignalHold& operator=(const SignalHold&) = delete;

private:
    sigset_t old_;
};

std::string join(const std::string& directory, std::string_view name) {
    std::string path = directory;
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

struct Place {
    std::string directory; // absolute
    std::string name;
};

// Where the file that `path` names lies: symbolic links followed (the last one may name a file
// that does not exist yet), the directory made absolute. Nothing when the directory does not
// exist or the links go round in a circle.
std::optional<Place> locate(std::string path) {
    for (int hop = 0;; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        if (hop == kMaxLinkHops)
            return std::nullopt;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof target)
            return std::nullopt;
        std::string next(target, static_cast<std::size_t>(n));
        if (next.front() != '/') {
            const std::size_t slash = path.rfind('/');
            next = slash == std::string::npos ? next : path.substr(0, slash + 1) + next;
        }
        path = std::move(next);
    }
    const std::size_t slash = path.rfind('/');
    Place place;
    place.name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    if (place.name.empty() || place.name == "." || place.name == "..")
        return std::nullopt;
    std::error_code error;
    place.directory = std::filesystem::canonical(directory, error).string();
    if (error)
        return std::nullopt;
    return place;
}

std::string random_suffix() {
    unsigned char bytes[kSuffixLength];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy to be had yet: a generator seeded from the clock still gives other names.
        static std::mt19937_64 fallback(static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
        for (unsigned char& b : bytes)
            b = static_cast<unsigned char>(fallback());
    }
    std::string suffix;
    for (const unsigned char b : bytes)
        suffix += kSuffixLetters[b % kSuffixLetters.size()];
    return suffix;
}

// The part of the destination's name that its temporaries carry: all of it, or as much as leaves
// room for the dots and the suffix in a name of the longest length a directory takes, so that
// a destination of a long but valid name can still be replaced.
std::string_view temporary_stem(std::string_view name) {
    constexpr std::size_t kLongestName = NAME_MAX;
    return name.substr(0, kLongestName - 2 - kSuffixLength);
}

// ".NAME.XXXXXX": the name a named temporary of the destination NAME has.
std::string temporary_name(std::string_view name) {
    return "." + std::string(temporary_stem(name)) + "." + random_suffix();
}

bool is_temporary_name(std::string_view entry, std::string_view destination) {
    const std::string_view name = temporary_stem(destination);
    if (entry.size() != name.size() + 2 + kSuffixLength)
        return false;
    if (entry[0] != '.' || entry.substr(1, name.size()) != name || entry[name.size() + 1] != '.') {
        return false;
    }
    for (const char c : entry.substr(name.size() + 2)) {
        if (kSuffixLetters.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

bool same_inode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `path` still names the file open on `fd`.
bool names_open_file(const std::string& path, int fd) {
    struct stat named {};
    struct stat held {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &held) == 0 && same_inode(named, held);
}

// Removes the named temporaries of `name` that no live run holds: a run locks its temporary for
// as long as it has it open, and the system drops the lock when the run ends, however it ends.
void remove_stale_temporaries(const std::string& directory, std::string_view name) {
    std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
    if (!dir)
        return;
    while (const struct dirent* entry = ::readdir(dir.get())) {
        if (!is_temporary_name(entry->d_name, name))
            continue;
        const std::string path = join(directory, entry->d_name);
        const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file.valid())
            continue;
        struct stat held {};
        if (::fstat(file.get(), &held) == 0 && S_ISREG(held.st_mode) &&
            ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 && names_open_file(path, file.get())) {
            ::unlink(path.c_str());
        }
    }
}

// An unnamed file in `directory`, or -1 where the file system (or a missing /proc, through
// which it is linked in later) does not allow one.
int open_unnamed(const std::string& directory) {
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    const int fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0)
        (void)::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
#else
    (void)directory;
    return -1;
#endif
}

// A new hidden file beside the destination, locked and watched; -1 when none can be made.
int create_named(const std::string& directory, std::string_view name, ScratchGuard& guard,
                 std::string& path) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string candidate = join(directory, temporary_name(name));
        const SignalHold hold;
        Descriptor file(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!file.valid()) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // Another run's sweep may have taken the file in the moment before the lock: then it
        // is gone, or about to go, and a new name is needed.
        const bool taken = ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (taken || !names_open_file(candidate, file.get()))
            continue;
        if (!guard.arm(candidate)) {
            ::unlink(candidate.c_str());
            return -1;
        }
        path = candidate;
        return file.release();
    }
    return -1;
}

void start_writeback(int fd) {
#ifdef SYNC_FILE_RANGE_WRITE
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
}

// Best effort: some file systems cannot flush a directory.
void sync_directory(const std::string& directory) {
    const Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        (void)checked_fsync_directory(dir.get());
}

// The destination's permission bits, owner and group for the new file, when it exists.
bool take_over_permissions(int fd, const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return true;
    // Only a privileged process can give a file away; others keep the file as their own.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
    }
    return ::fchmod(fd, st.st_mode & 07777) == 0;
}

} // namespace

ReplacementFile::~ReplacementFile() {
    discard();
}

ReplaceError ReplacementFile::open(const std::string& destination, Temporary kind) {
    discard();
    error_ = ReplaceError::None;
    direct_ = false;
    since_writeback_ = 0;
    auto place = locate(resolve_name(destination));
    if (!place)
        return error_ = ReplaceError::Create;
    directory_ = std::move(place->directory);
    name_ = std::move(place->name);
    target_ = join(directory_, name_);

    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode))
            return error_ = ReplaceError::Create;
        const int fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return error_ = ReplaceError::Create;
        direct_ = true;
        writer_.adopt(fd);
        return ReplaceError::None;
    }

    remove_stale_temporaries(directory_, name_);
    int fd = kind == Temporary::Unnamed ? open_unnamed(directory_) : -1;
    if (fd < 0)
        fd = create_named(directory_, name_, guard_, temp_);
    if (fd < 0)
        return error_ = ReplaceError::Create;
    writer_.adopt(fd);
    return ReplaceError::None;
}

bool ReplacementFile::write(std::string_view text) {
    return note_written(writer_.write(text), text.size());
}

bool ReplacementFile::write_raw(std::string_view bytes) {
    return note_written(writer_.write_raw(bytes), bytes.size());
}

bool ReplacementFile::note_written(bool ok, std::size_t bytes) {
    if (ok) {
        since_writeback_ += bytes;
        if (since_writeback_ < kWritebackStep || direct_)
            return true;
        since_writeback_ = 0;
        if (writer_.flush()) {
            start_writeback(writer_.fd());
            return true;
        }
    }
    if (error_ == ReplaceError::None)
        error_ = ReplaceError::Write;
    return false;
}

ReplaceError ReplacementFile::commit() {
    if (!is_open())
        return error_ == ReplaceError::None ? ReplaceError::Create : error_;
    if (error_ == ReplaceError::None)
        error_ = finish();
    const ReplaceError result = error_;
    discard();
    error_ = result;
    if (result == ReplaceError::None && !direct_)
        sync_directory(directory_);
    return result;
}

ReplaceError ReplacementFile::finish() {
    if (!writer_.flush())
        return ReplaceError::Write;
    if (direct_)
        return writer_.close() ? ReplaceError::None : ReplaceError::Write;
    const int fd = writer_.fd();
    if (!take_over_permissions(fd, target_) || checked_fsync(fd) != 0)
        return ReplaceError::Commit;
    return put_in_place();
}

ReplaceError ReplacementFile::put_in_place() {
    const SignalHold hold;
    if (!temp_.empty()) {
        if (checked_rename(temp_.c_str(), target_.c_str()) != 0)
            return ReplaceError::Commit;
        guard_.dismiss();
        temp_.clear();
        return ReplaceError::None;
    }
    // An unnamed file gets a name of its own first (a link cannot replace a file), which the
    // rename then takes away; signals wait until both are done.
    const std::string self = "/proc/self/fd/" + std::to_string(writer_.fd());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string link = join(directory_, temporary_name(name_));
        if (checked_linkat(AT_FDCWD, self.c_str(), AT_FDCWD, link.c_str(), AT_SYMLINK_FOLLOW) !=
            0) {
            if (errno == EEXIST)
                continue;
            return ReplaceError::Commit;
        }
        if (checked_rename(link.c_str(), target_.c_str()) == 0)
            return ReplaceError::None;
        ::unlink(link.c_str());
        return ReplaceError::Commit;
    }
    return ReplaceError::Commit;
}

void ReplacementFile::discard() {
    if (!temp_.empty()) {
        guard_.remove();
        temp_.clear();
    }
    if (writer_.is_open())
        (void)writer_.close();
}

bool replace_file(const std::string& from, const std::string& to) {
    const std::optional<Place> place = locate(resolve_name(to));
    if (!place)
        return false;
    const std::string target = join(place->directory, place->name);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return false; // a device or directory is not ours to replace
    const std::string source = resolve_name(from);
    const Descriptor file(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid() || !take_over_permissions(file.get(), target) ||
        checked_fsync(file.get()) != 0)
        return false;
    if (checked_rename(source.c_str(), target.c_str()) != 0)
        return false;
    sync_directory(place->directory);
    return true;
}

} // namespace tarv::platform
