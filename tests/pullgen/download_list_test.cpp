#include "pullgen/download_list.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tarv::pullgen {
namespace {

TEST(DownloadLine, IsFormattedFromTheFields) {
    struct Case {
        const char* what;
        DownloadFields fields;
        const char* line;
    };
    const Case cases[] = {
        {"name, extension and id", {"12", "TOOLS", "ZIP", true, "70000,100", "34567", false},
         ";12;TOOLS.ZIP[70000,100];TOOLS.ZIP;34567\r\n"},
        {"no dot: no extension", {"1", "README", "", false, "1,2", "2210", false},
         ";1;README[1,2];README;2210\r\n"},
        {"a dot before an empty extension stays", {"1", "DOT", "", true, "1,2", "9", false},
         ";1;DOT.[1,2];DOT.;9\r\n"},
        {"an empty id is left out, brackets and all", {"", "A", "B", true, "", "", false},
         ";;A.B;A.B;\r\n"},
        {"every text empty", {}, ";;;;\r\n"},
    };
    std::string buffer = "left over from a longer line before";
    for (const Case& c : cases) {
        EXPECT_EQ(format_download_line(buffer, c.fields), c.line) << c.what;
    }
    std::string empty;
    EXPECT_EQ(format_download_line(empty, cases[0].fields), cases[0].line) << "a buffer grows";
}

} // namespace
} // namespace tarv::pullgen
