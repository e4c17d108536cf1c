#include "kit/monochrome.hpp"

namespace tarv::kit {
namespace {

// Whether a foreground colour (its three colour bits, PC order) is underlined, on a black
// background and on a coloured one.
struct Underline {
    bool on_black;
    bool on_colour;
};

constexpr Underline kUnderline[8] = {
    {false, false}, // black
    {true, false},  // blue
    {false, false}, // green
    {false, false}, // cyan
    {false, true},  // red
    {false, true},  // magenta
    {false, false}, // brown
    {false, false}, // grey
};

} // namespace

MonoStyle monochrome_style(std::uint8_t attr) {
    const int fg = attr & 0x0F;
    const bool coloured_background = ((attr >> 4) & 7) != 0;
    const Underline& underline = kUnderline[fg & 7];
    MonoStyle style;
    style.reverse = coloured_background;
    style.bold = (fg & 8) != 0;
    style.underline = coloured_background ? underline.on_colour : underline.on_black;
    return style;
}

} // namespace tarv::kit
