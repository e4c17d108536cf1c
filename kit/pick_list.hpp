#pragma once
// Pick lists: texts laid out in columns in a window, one highlighted by a selection bar.
//
// Keys: arrows move (Left/Right one entry, Up/Down one row), PgUp/PgDn a window's worth,
// Home/End to the first and last entry, a letter to the next entry starting with it, Enter or
// a click chooses, Esc leaves.

#include "kit/attributes.hpp"
#include "kit/screen.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarv::kit {

struct PickListLayout {
    WindowLayout window;
    std::uint8_t bar_attr = attribute::PickHighlight;
    std::function<void(Screen&)> on_open; // called when the window has opened
    std::string title;                    // centred on the top border when not empty
};

// How a pick list was left.
struct PickResult {
    // The index of the entry chosen; nothing after Esc, when the input ended, or when there was
    // nothing to pick from or the window could not be opened.
    std::optional<std::size_t> index;
};

// `first` is the entry highlighted first.
PickResult pick_list(Screen& screen, const PickListLayout& layout,
                     const std::vector<std::string>& entries, int first = 0);

} // namespace tarv::kit
