#pragma once
// Catalog entries in the standard template's layout, written cell by cell.

#include <cstdio>
#include <string>
#include <vector>

namespace tarv::test {

struct HeaderCells {
    std::string uploader = "71234,567";
    std::string library = "12";
    std::string name = "TOOLS.ZIP/Bin";
    std::string size = "34567";
    std::string count = "123";
    std::string date = "07-Feb-93";
};

// An entry's two header lines, then its other lines, each ended by `end`.
inline std::string entry_text(const HeaderCells& cells, const std::vector<std::string>& body = {},
                              const std::string& end = "\r\n") {
    char line1[128];
    char line2[128];
    std::snprintf(line1, sizeof line1, "%-15sLib:%2s", ("[" + cells.uploader + "]").c_str(),
                  cells.library.c_str());
    std::snprintf(line2, sizeof line2, "%-16sBytes:%7s, Count:%5s, %s", cells.name.c_str(),
                  cells.size.c_str(), cells.count.c_str(), cells.date.c_str());
    std::string text = std::string(line1) + end + line2 + end;
    for (const std::string& line : body)
        text += line + end;
    return text;
}

} // namespace tarv::test
