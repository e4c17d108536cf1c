#pragma once
// Key input for programs: wait for a key, or take one if it is waiting.

#include "kit/screen.hpp"

namespace tarv::kit {

// The full 16-bit key value of the next key (clicks count as Enter; the end of the input as
// Esc, so every caller leaves as on Esc).
Key wait_key_value(Screen& screen);
// As wait_key_value when a key is waiting, else key::None at once.
Key key_waiting(Screen& screen);

} // namespace tarv::kit
