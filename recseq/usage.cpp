/*
 * Builds the usage text by joining the fixed lines of kUsageLines in array order, each followed by
 * a line end.
 */
#include "recseq/usage.hpp"

#include <array>

namespace tarv::recseq {
namespace {

// Printed line by line as the users have always seen it, spelling included.
constexpr std::array kUsageLines{
    "\nFormat: RECSEQ filepath recl n1-n2[A|D] n1-n2[A|D] n1-n2[A|D] n1-n2[A|D] [/Q]",
    "\nThis program does multilevel sorting of ASCII-type files with records",
    "up to 1024 bytes long.",
    "If records are variable length, the sort keys provided must be inside",
    "the fixed data portion of the record.",
    "recl is the maximum record length in the file.  It can range from 1",
    "to 1024.",
    "n1-n2[A|D] represents a sort key where n1 is the starting position",
    "(relative to 1) and n2 is the ending position of the key.  A represents",
    "ascending sort logic for that key and is the default.  D represents",
    "descending sort logic.",
    "Up to four sort keys can be specified.  If none are specified, n1 will",
    "default to 1 and n2 will defualt to the length of the shortest record",
    "in the file.  Ascending logic will be assumed.",
    "This program does a disk sort to allow any size file to be sorted.  This",
    "can sometimes be fairly slow depending on the size of the file and the",
    "number of keys specified. /Q is quiet mode - no display.",
    "Since it replaces the input file, a .BAK copy is created before sorting",
    "begins.",
};

} // namespace

std::string usage_text() {
    std::string text;
    // A line that starts with a line end of its own gets an empty line above it. So the first
    // entry yields a blank line and then the format line, and the second puts a blank line between
    // the format line and the description.
    for (const char* line : kUsageLines) {
        text += line;
        text += '\n';
    }
    // The text is built anew on every call and always ends with a line end, since the array is not
    // empty.
    return text;
}

} // namespace tarv::recseq
