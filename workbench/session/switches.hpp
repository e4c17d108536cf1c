#pragma once
// The workbench's command line: switches only.

#include <string>
#include <vector>

namespace tarv::workbench {

struct Switches {
    bool plain_output = false; // /B: plain ASCII drawing
    bool monochrome = false;   // /M: monochrome attributes and the block cursor
};

// Each argument loses its leading "/" and then its leading "-" characters; its first letter,
// in either case, picks the switch (so /B, -b, B and /Bios are the same); others are ignored.
Switches parse_switches(const std::vector<std::string>& args);

} // namespace tarv::workbench
