// Where a search string stands in an entry's rows, traced back from the joined text the search
// looks in: across line breaks (indentation dropped), across the cut of a long line into
// pieces, case-blind, overlapping hits merged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/entry_scanner.hpp"
#include "workbench/catalog/search_hits.hpp"

namespace tarv::workbench {
namespace {

// Hits as "row:begin-end" texts, for readable failures.
std::vector<std::string> spans(const std::vector<HitSpan>& hits) {
    std::vector<std::string> out;
    for (const HitSpan& h : hits)
        out.push_back(std::to_string(h.row) + ":" + std::to_string(h.begin) + "-" +
                      std::to_string(h.end));
    return out;
}

TEST(SearchHits, TracedBackToRowsAndColumns) {
    const std::string piece(kCatalogLineMax - 2, 'x'); // a piece that lost two blanks
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<char> continued;
        std::string search;
        std::vector<std::string> hits;
    };
    const Case cases[] = {
        {"one line, case-blind", {"a Modem here"}, {0}, "MODEM", {"0:2-7"}},
        {"every occurrence", {"ab ab", "xab"}, {0, 0}, "AB", {"0:0-2", "0:3-5", "1:1-3"}},
        {"overlapping hits merge", {"aaaa"}, {0}, "AAA", {"0:0-4"}},
        {"across a line break, indentation not lit",
         {"ends with first", "      second word"},
         {0, 0},
         "FIRST SECOND",
         {"0:10-15", "1:6-12"}},
        {"a blank line between is one blank, nothing lit for it",
         {"first", "", "second"},
         {0, 0, 0},
         "FIRST  SECOND",
         {"0:0-5", "2:0-6"}},
        {"across the cut of a long line",
         {piece + "mo", "dem here"},
         {0, 1},
         "MODEM",
         {"0:97-99", "1:0-3"}},
        {"the blanks a piece lost are part of the line",
         {piece, "next"},
         {0, 1},
         "X  NEXT",
         {"0:96-99", "1:0-4"}},
        {"no hit", {"nothing here"}, {0}, "MODEM", {}},
        {"an empty search string lights nothing", {"text"}, {0}, "", {}},
        {"trailing blanks never part of a hit across lines", {"a"}, {0}, "A  ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spans(find_hits(c.rows, c.continued, c.search)), c.hits) << c.name;
}

} // namespace
} // namespace tarv::workbench
