#pragma once
// Key input for programs: the PC conventions of "wait for a key" and "key if waiting".

#include "kit/screen.hpp"

namespace tarv::kit {

// Waits for a key (a mouse click counts as Enter) and returns its character code, or minus its
// scan code for a key without one: Esc 27, Enter 13, PgDn -81, F1 -59. When the input has
// ended it returns 27, so every caller leaves as on Esc.
int wait_key(Screen& screen);
// As wait_key when a key is waiting, else 0 at once.
int key_if_waiting(Screen& screen);
// The full 16-bit key value of the next key (clicks count as Enter; the end of the input as
// Esc).
Key wait_key_value(Screen& screen);
// As wait_key_value when a key is waiting, else key::None at once.
Key key_waiting(Screen& screen);

} // namespace tarv::kit
