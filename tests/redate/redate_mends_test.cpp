// redate on the test back end: DOS wildcards and name order in a run, dates that do not exist,
// and the messages a run leaves on the screen.

#include "kit/test_backend.hpp"
#include "redate/redate.hpp"
#include "stamp_helpers.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tarv::redate {
namespace {

using test::LocalTime;
using test::mtime;

platform::DosStamp june_15_2000() {
    return {static_cast<std::uint16_t>((20 << 9) | (6 << 5) | 15),
            static_cast<std::uint16_t>((10 << 11) | (30 << 5))};
}

// Sets or clears a file's immutable flag: its stamp can then not be set, even by root. False
// where the file system or the user's rights do not allow it.
bool set_immutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

class RedateMends : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string saved_cwd;
    kit::TestBackend backend;
    kit::Screen screen{backend};
    std::vector<std::string> immutable;

    void SetUp() override {
        char buf[4096];
        saved_cwd = ::getcwd(buf, sizeof buf) ? buf : ".";
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    }
    void TearDown() override {
        for (const auto& path : immutable)
            set_immutable(path, false);
        (void)::chdir(saved_cwd.c_str());
    }

    std::string file(const std::string& name, const LocalTime& t = {1990, 1, 1, 0, 0, 0}) {
        const std::string path = dir / name;
        test::write_file(path, "data\r\n");
        test::set_mtime(path, t);
        return path;
    }
    Outcome run(const std::string& parameter, const char* keys) {
        EXPECT_TRUE(backend.push(keys)) << backend.error();
        const Outcome out = redate::run(screen, parameter, june_15_2000);
        EXPECT_EQ(backend.steps_left(), 0u) << "keys left over after " << keys;
        return out;
    }
    bool ever_showed(const std::string& text) const {
        for (std::size_t n = 0; n < backend.steps_read(); ++n)
            if (backend.screen_at_step(n).text().find(text) != std::string::npos)
                return true;
        return backend.screen().text().find(text) != std::string::npos;
    }
};

TEST_F(RedateMends, WildcardsMatchAsOnDosInNameOrderWithoutRegardToCase) {
    const auto c = file("c.txt");
    const auto b = file("B.TXT");
    const auto a = file("a.txt");
    const auto longer = file("abc.txt");
    // A '?' ending the name matches no character too: "??.TXT" takes the one-letter names.
    const Outcome out = run("??.TXT", "'0101900000' Enter '0102900000' Enter '0103900000' Enter");
    EXPECT_EQ(out.status, 0);
    // Each file got the values typed in its own turn: a, B, c is the order they came in.
    EXPECT_EQ(mtime(a), (LocalTime{1990, 1, 1, 0, 0, 0}));
    EXPECT_EQ(mtime(b), (LocalTime{1990, 1, 2, 0, 0, 0}));
    EXPECT_EQ(mtime(c), (LocalTime{1990, 1, 3, 0, 0, 0}));
    EXPECT_EQ(mtime(longer), (LocalTime{1990, 1, 1, 0, 0, 0}));
    EXPECT_EQ(backend.trimmed(0), "File C.TXT");
}

TEST_F(RedateMends, DatesThatDoNotExistAreRefusedAtTheDay) {
    struct Case {
        const char* keys;
        LocalTime want;
    };
    const Case cases[] = {
        // 02/29 passes the day while the year is blank (2000); the year 05 then makes it
        // impossible, and Enter sends the cursor back to the day.
        {"'0229051200' Enter Pause Enter '28' Enter", {2005, 2, 28, 12, 0, 0}},
        // The month changed after the day: 12/31 becomes 02/31, and Enter is given from the
        // minute field (Shift-Tab from the month goes there without passing the day).
        {"'1231051200' Tab '0' Shift-Tab Enter Pause Enter '28' Enter", {2005, 2, 28, 12, 0, 0}},
        // The year changed after the day: 02/29/00 becomes 02/29/05.
        {"'0229001200' Tab Tab Tab '05' Enter Pause Enter '28' Enter", {2005, 2, 28, 12, 0, 0}},
        // In a leap year February 29 stays.
        {"'0229041200' Enter", {2004, 2, 29, 12, 0, 0}},
    };
    for (const auto& c : cases) {
        const auto path = file("d.txt");
        kit::TestBackend fresh;
        kit::Screen s(fresh);
        ASSERT_TRUE(fresh.push(c.keys)) << fresh.error();
        EXPECT_EQ(redate::run(s, "d.txt", june_15_2000).status, 0) << c.keys;
        EXPECT_EQ(fresh.steps_left(), 0u) << c.keys;
        EXPECT_EQ(mtime(path), c.want) << c.keys;
    }
}

TEST_F(RedateMends, EveryFailureOfAWildcardRunStaysOnTheScreen) {
    const auto a = file("a.txt");
    const auto b = file("b.txt");
    const auto c = file("c.txt");
    for (const auto& path : {a, c}) {
        if (!set_immutable(path, true))
            GTEST_SKIP() << "cannot make a file whose stamp cannot be set here";
        immutable.push_back(path);
    }
    const Outcome out = run("*.TXT", "Enter Enter Enter");
    EXPECT_EQ(out.status, 1);
    EXPECT_TRUE(out.keep_screen);
    EXPECT_EQ(mtime(b), (LocalTime{2000, 6, 15, 10, 30, 0}));
    EXPECT_TRUE(ever_showed("File date/time now set to 06/15/00 10:30"));
    // Both failures, in their order; the file set in between showed its message in its turn.
    EXPECT_EQ(backend.trimmed(0), "File A.TXT");
    EXPECT_EQ(backend.trimmed(1), "File date/time could not be changed, still 01/01/90 00:00");
    EXPECT_EQ(backend.trimmed(2), "File C.TXT");
    EXPECT_EQ(backend.trimmed(3), "File date/time could not be changed, still 01/01/90 00:00");
    EXPECT_EQ(backend.trimmed(4), "");
}

} // namespace
} // namespace tarv::redate
