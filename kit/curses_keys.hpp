#pragma once
// The curses key codes that stand for PC keys on every terminal type (function keys, arrows,
// paging and editing keys). Kept apart so the table can be checked without a terminal.

#include "kit/keys.hpp"

#include <utility>
#include <vector>

namespace tarv::kit {

const std::vector<std::pair<int, Key>>& standard_curses_keys();

// Key codes the terminal back end gives to sequences it defines itself (fall-backs, Alt keys,
// extended keys a terminal description names but does not bind).
constexpr int kFirstPrivateKeyCode = 0x3000;

} // namespace tarv::kit
