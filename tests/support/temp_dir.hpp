#pragma once
// A temporary directory for one test, removed with everything in it afterwards; whole-file reads
// and writes for fixtures; the names a directory holds; and a small disk to fill up.

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace tarv::test {

// The names of all entries of a directory, hidden ones included, sorted.
inline std::vector<std::string> entry_names(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarv-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
    std::vector<std::string> names() const { return entry_names(path_); }

private:
    std::string path_;
};

// A temporary directory that is a file system of its own of `bytes` bytes (a tmpfs), for tests
// of a full disk. Mounting needs the right to: the test process first moves into a mount
// namespace of its own, so the mount is seen only by it and the programs it starts, and goes
// away with it whatever happens. mounted() is false where that is not allowed.
class SmallDisk : public TempDir {
public:
    explicit SmallDisk(std::size_t bytes) {
        if (!private_mounts())
            return;
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tarv-small-disk", path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(path().c_str(), MNT_DETACH);
    }

    bool mounted() const { return mounted_; }

private:
    static bool private_mounts() {
        static const bool done = ::unshare(CLONE_NEWNS) == 0 &&
                                 ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return done;
    }

    bool mounted_ = false;
};

// Writes the bytes as the whole file (creating missing directories); returns the path.
inline std::string write_file(const std::string& path, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace tarv::test
