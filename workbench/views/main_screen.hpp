#pragma once
// The screen the main loop keeps under every command: the background window with the status
// line, drawn at the screen's size; the notice for a screen too small to use; and the redraw
// when the screen changes its size while the workbench runs.

#include "kit/screen.hpp"
#include "workbench/session/session.hpp"

namespace tarv::workbench {

// Below 80 x 25 the screen cannot hold the workbench: says so on a screen of its own (the
// windows stay open underneath) and waits until it is larger; the caret is then where it was.
// False when the input ended first. Alt-X there leaves the program (LeaveRequested); with
// changes not saved only when pressed a second time, as the notice then says.
bool wait_for_screen_size(Session& session);

// Opens the background window over the whole screen and draws the status line; the fatal error
// exit when the window cannot be opened.
void draw_background(Session& session);

// The resize hook: once the screen is large enough, the background, the status line, the menu
// bar and an open view window are laid out and drawn at the new size; dialogs stay where they
// are. False when the input ended while the screen was too small.
bool follow_screen_size(Session& session);

} // namespace tarv::workbench
