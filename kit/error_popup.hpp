#pragma once
// The error pop-up for warnings and notices: a red box near the cursor with the message, a bell,
// and a key to go on.

#include "kit/screen.hpp"

#include <string_view>

namespace tarv::kit {

// Shows the box (three rows, four columns wider than the message, titled "[ Error ]"), two rows
// below the cursor or four rows above it near the bottom of the screen, from the cursor's column
// but ending before the last column; waits for a key; closes it and puts the cursor back. A line
// end at the message's end is left out. Shows nothing when the message does not fit on the
// screen.
void error_popup(Screen& screen, std::string_view message);

} // namespace tarv::kit
