#pragma once
// The help window: F1 shows the text of the current help category from the help file, a page at
// a time, with cross-references the user can follow.
//
// Keys: PgUp/PgDn the previous and next page, Esc leaves. When the page holds cross-references
// a selection bar moves over them (Left/Right and Tab/Shift-Tab to the previous and next one,
// Up/Down to the nearest one on another line, Home/End to the first and last); Enter or a click
// on a cross-reference shows the category it names.

#include "kit/attributes.hpp"
#include "kit/screen.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace tarv::kit {

namespace help_window {
// Where the window stands on the screen (rows 3 to 21, columns 8 to 71, single border).
constexpr WindowLayout kPlace{
    3, 8, 21, 71, border::Single, attribute::HelpWindow, attribute::HelpWindow};
// Room for text inside the border: a page shows this many lines of this many characters.
constexpr int kTextRows = kPlace.bottom - kPlace.top - 1;
constexpr int kTextColumns = kPlace.right - kPlace.left - 1;
// The page indicator on the bottom border: its column in the window and its width.
constexpr int kIndicatorColumn = 52;
constexpr int kIndicatorWidth = 9;
} // namespace help_window

struct HelpDefinition {
    std::string path; // the help file; empty: no help
    Key hot_key = key::F1;
    std::uint8_t window_attr = attribute::HelpWindow;       // window and border
    std::uint8_t text_attr = attribute::HelpText;           // help text and messages
    std::uint8_t reference_attr = attribute::HelpReference; // cross-references
    std::uint8_t bar_attr = attribute::HelpHighlight;       // the selected cross-reference
    std::function<void(Screen&)> on_open; // called each time the window has opened
};

// Installs help on the screen: from now on the hot key, wherever the kit waits for a key,
// shows the screen's current help category (or the first non-zero one on its stack). The path
// is upper-cased, as every file name of the programs. A definition without a path removes help
// and frees the hot key.
void define_help(Screen& screen, HelpDefinition definition);
void remove_help(Screen& screen);

// Opens the help window on a category (0: none is defined) and returns when the user leaves
// it; the caret and the screen's help category are as they were before.
void show_help(Screen& screen, const HelpDefinition& definition, int category);

} // namespace tarv::kit
