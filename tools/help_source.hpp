#pragma once
// The readable source of the help text and its translation into the help file the kit reads.
//
// Source format (one directive or text line per line):
//   # ...                  a comment line
//   @topic NUMBER NAME     begins a category: NUMBER is the help category number that menus and
//                          forms name (1-32767), NAME the name cross-references use (1-29
//                          characters, unique whatever the case)
//   @page                  begins the category's next page
//   anything else          a line of help text, shown as it stands; ^Name^ is a cross-reference
//                          to the category called Name, ^^ shows one caret; a line that must
//                          begin with "#", "@" or "\" is written with a "\" before it
// Blank lines at the end of a page are dropped. Every line must fit the help window (62
// characters shown) and every page its height (17 lines); text is printable ASCII.

#include <string>
#include <string_view>
#include <vector>

namespace tarv::tools {

struct HelpTopic {
    int number = 0;
    std::string name;
    int line = 0;                                // where its @topic stands in the source
    std::vector<std::vector<std::string>> pages; // text lines as written, caret codes included
};

struct HelpProblem {
    int line = 0; // 1-based source line; 0 for the source as a whole
    std::string message;
};

struct HelpCompilation {
    std::vector<HelpTopic> topics;
    std::vector<HelpProblem> problems; // empty when the source is sound
    std::string bytes;                 // the help file, when there are no problems
    bool ok() const { return problems.empty(); }
};

// Reads and checks a whole source; on success also builds the help file: its "*I" line, one
// index record per topic in source order and the end-of-index record, then every topic's text
// with "*P" between pages and "*E" after the last, each line ended by CR LF.
HelpCompilation compile_help(std::string_view source);

} // namespace tarv::tools
