#pragma once
// How a PC attribute shows on a terminal drawn in one colour (the workbench's /M switch, and
// terminals without colours): with normal, bold, reverse and underline only.

#include <cstdint>

namespace tarv::kit {

struct MonoStyle {
    bool reverse = false;
    bool bold = false;
    bool underline = false;
};

// A coloured background shows in reverse and a bright foreground in bold. Blue on black is
// underlined, as on the monochrome adapter; on a coloured background red and magenta, the
// colours of hot letters and titles, are underlined, so they stay apart from the text around
// them.
MonoStyle monochrome_style(std::uint8_t attr);

} // namespace tarv::kit
