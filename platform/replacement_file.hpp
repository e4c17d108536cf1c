#pragma once
// Replacing a file so that it is never lost or half written.
//
// A ReplacementFile collects the new contents of a destination file in a temporary file beside
// it (in the same directory, so on the same file system) and puts them in the destination's
// place in one step when commit() succeeds. Until then the destination is not touched: a failed
// write, a full disk, a crash or a kill leaves it exactly as it was (with its old contents, or
// absent when it did not exist) and leaves no temporary file behind.
//
//     platform::ReplacementFile out;
//     if (out.open("TARVEN.CFG") != platform::ReplaceError::None) {
//         ... "ERROR opening TARVEN.CFG": nothing was changed
//     }
//     out.write("PATH=C:\\CAT\\\n");      // text: goes out as PATH=C:\CAT\ CR LF
//     out.write_raw(entry_bytes);         // bytes exactly as given
//     if (out.commit() != platform::ReplaceError::None) {
//         ... "ERROR writing TARVEN.CFG. Disk full?": TARVEN.CFG is as it was
//     }
//
// Leaving the scope without a successful commit() discards everything written; so does
// discard(). Nothing throws: every failure is a ReplaceError value.
//
// The destination:
// - is a DOS-style name, resolved against the disk as every open is (see name_resolver.hpp);
//   it need not exist, but its directory must;
// - a symbolic link is followed: the file it names is replaced and the link stays a link;
// - a file with several hard links is replaced under this name only; the other names keep the
//   old contents;
// - a directory cannot be replaced: open() fails with Create;
// - a destination that exists but is no regular file (a device such as /dev/null or a printer
//   port, a FIFO) cannot be replaced either: it is opened and written directly, and commit()
//   only flushes. Such a destination gets none of the protection above.
//
// The temporary file:
// - is an unnamed file (O_TMPFILE) where the file system offers one: it has no name until
//   commit() links it in under a hidden name and renames that over the destination at once,
//   so nothing can be left of it (a SIGKILL in the instant between link and rename leaves a
//   hidden file that the next open() removes, as below);
// - else a hidden file ".NAME.XXXXXX" beside the destination (NAME being the destination's file
//   name), removed on every way out the program sees (the destructor, SIGINT, SIGTERM, SIGHUP and
//   the other signals of signals.hpp). One left by a run that could not clean up (killed with
//   SIGKILL, a crash, a power loss) is removed by the next open() for the same destination; a
//   run that is still writing holds a lock on its temporary, so its file is never taken.
//
// commit():
// 1. writes out what is still buffered;
// 2. gives the new file the destination's permission bits, and its owner and group where the
//    process may set them, when the destination exists at that moment; a new destination gets
//    the permissions every new file gets (0666 less the umask);
// 3. flushes the file to the disk (fsync);
// 4. puts it in place of the destination in one step (a rename), so that a reader sees the old
//    file or the whole new one and never anything between;
// 5. flushes the directory, so the new name survives a power loss too (where the file system
//    can flush a directory; a commit does not fail over this).
// When any of steps 1 to 4 fails, the destination is unchanged and the temporary is removed.
//
// Writes are buffered; a large file is handed to the disk as it is written, so the final flush
// is short. After a failed write every later write is refused (returns false) and commit()
// reports Write. One thread only; the object cannot be copied or moved, since the name of its
// temporary is watched by the signal handler.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/binary_file.hpp"
#include "platform/text_stream.hpp"

namespace tarv::platform {

enum class ReplaceError {
    None,
    Create, // no temporary could be made: the directory is missing or cannot be written, the
            // destination is a directory, ...
    Write,  // a write failed (disk full, file too large, device error)
    Commit, // flushing to the disk or putting the file in place failed
};

class ReplacementFile {
public:
    // Which temporary open() makes. Named is for file systems where an unnamed file is known
    // to misbehave, and for tests of the named kind; Unnamed falls back to Named by itself.
    enum class Temporary { Unnamed, Named };

    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Starts a replacement of `destination` (discarding one that is open). None, or Create
    // when no temporary could be made; the destination is not touched either way.
    ReplaceError open(const std::string& destination, Temporary kind = Temporary::Unnamed);
    bool is_open() const { return writer_.is_open(); }

    // Text: every '\n' goes out as CR LF, as TextWriter writes text files.
    bool write(std::string_view text);
    // Bytes exactly as given.
    bool write_raw(std::string_view bytes);

    // Puts the new contents in place of the destination (see above). None on success; else
    // Write (a write failed, now or before) or Commit, and the destination is unchanged. The
    // object is closed afterwards either way.
    ReplaceError commit();
    // Drops everything written; the destination stays as it was.
    void discard();

    // The first failure since open(), or None.
    ReplaceError error() const { return error_; }
    // The host path of the file that commit() replaces (symbolic links followed).
    const std::string& destination() const { return target_; }
    // The host path of a named temporary while there is one; empty for an unnamed temporary and
    // for a destination written directly. A library that writes files by name (a database)
    // writes its file there, and commit() puts it in place.
    const std::string& temporary_path() const { return temp_; }

private:
    bool note_written(bool ok, std::size_t bytes);
    // Steps 1 to 4 of commit().
    ReplaceError finish();
    ReplaceError put_in_place();

    TextWriter writer_;
    ScratchGuard guard_;    // watches a named temporary
    std::string directory_; // the destination's directory (host path)
    std::string name_;      // the destination's file name
    std::string target_;    // directory_ + '/' + name_
    std::string temp_;      // the named temporary; empty for an unnamed one
    bool direct_ = false;   // writing straight into a destination that is no regular file
    ReplaceError error_ = ReplaceError::None;
    std::uint64_t since_writeback_ = 0;
};

// A finished file written under a name of the caller's choosing (`from`, beside `to`) put in
// place of `to` as commit() does it: flushed to the disk, given the permissions (and owner where
// allowed) of `to` when it exists, renamed over it (a link is followed), the directory flushed.
// False when that cannot be done (a device or directory as `to` included); `to` is then
// unchanged and `from` still there.
bool replace_file(const std::string& from, const std::string& to);

} // namespace tarv::platform
