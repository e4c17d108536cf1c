#pragma once
// The file that a replacement is about to take the place of, held open across the rename and let
// go of in a process of its own.
//
// A rename over a file whose last name that is frees the old file's blocks inside the rename,
// and on a file system that tells the disk of every freed block (ext4 mounted with `discard`)
// that costs about half a second per gigabyte. While the old file is held open the rename only
// takes its name away; the blocks are freed when the last descriptor goes. Letting it go in a
// short-lived process that is nobody's child moves that work off the program's way out:
//
//     platform::RetiredFile old;
//     old.hold(out.destination());     // before the replacement is put in place
//     if (out.commit() == platform::ReplaceError::None)
//         old.let_go_in_background();  // the old file's blocks are freed after we have gone on
//
// The replacement's guarantee is untouched: the rename still puts the whole new file in place
// of the old one in one step, and the old file's contents are unreachable once it has. A file
// held but not let go (a failed commit) is only closed (by the destructor), which frees nothing
// while it still has its name.

#include <cstdint>
#include <string>

namespace tarv::platform {

class RetiredFile {
public:
    // Files smaller than this are not worth a process: their blocks are freed in no time.
    static constexpr std::uint64_t kWorthBytes = std::uint64_t{16} << 20;

    RetiredFile() = default;
    ~RetiredFile();
    RetiredFile(const RetiredFile&) = delete;
    RetiredFile& operator=(const RetiredFile&) = delete;

    // Holds the regular file that the host path names now, when it is one whose blocks its
    // replacement would free (its only name, at least `worth` bytes); holds nothing otherwise.
    void hold(const std::string& host_path, std::uint64_t worth = kWorthBytes);
    bool held() const { return fd_ >= 0; }

    // Lets the file go in a process of its own that ends as soon as it has dropped it; where no
    // process can be started, here.
    void let_go_in_background();

private:
    int fd_ = -1;
};

} // namespace tarv::platform
