/*
 * Checks mark_with_text_behind, which returns the offset of the Ctrl-Z at text_end only when
 * something other than blanks, line ends and further Ctrl-Z marks follows it. Also checks the
 * warning text built from that offset.
 */
#include "common/end_mark.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/descriptor.hpp"
#include "support/temp_dir.hpp"

namespace tarv {
namespace {

TEST(EndMark, NamedOnlyWithTextBehindIt) {
    struct Case {
        const char* what;
        std::string bytes;
        std::uint64_t text_end;
        std::optional<std::uint64_t> mark;
    };
    const std::string big_blank(std::size_t{40} << 10, ' '); // longer than one read
    // In the joined capture a second text follows the mark at 4, so 4 is returned. A byte other
    // than Ctrl-Z at text_end, as when the file grew, returns nothing.
    const Case cases[] = {
        {"the end of the file", "ab\r\n", 4, std::nullopt},
        {"a closing mark", "ab\r\n\x1a", 4, std::nullopt},
        {"marks and blank lines behind it", "ab\r\n\x1a\r\n \t\x1a\n\x1a", 4, std::nullopt},
        {"a joined capture",
         "ab\r\n\x1a"
         "cd\r\n\x1a",
         4, 4},
        {"text far behind blanks", "ab\x1a" + big_blank + "x", 2, 2},
        {"blanks only, far", "ab\x1a" + big_blank, 2, std::nullopt},
        {"not at a mark (the file grew)", "ab\r\ncd", 4, std::nullopt},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        test::write_file(dir / "LIB.CAT", c.bytes);
        const platform::Descriptor fd(::open((dir / "LIB.CAT").c_str(), O_RDONLY | O_CLOEXEC));
        EXPECT_EQ(mark_with_text_behind(fd.get(), c.text_end), c.mark) << c.what;
    }
    EXPECT_EQ(text_behind_mark_message(1234),
              "Text after the end-of-file mark (Ctrl-Z) at byte 1234 is not read");
}

} // namespace
} // namespace tarv
