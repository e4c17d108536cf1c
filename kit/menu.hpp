#pragma once
// Menus: a horizontal bar whose items open vertical pull-downs, or a pull-down on its own.
//
// Keys: Left/Right move along the bar (and from one pull-down to its neighbour), Up/Down in a
// pull-down, Enter or an item's hot letter chooses it, Down opens the pull-down of a bar item,
// Esc closes a pull-down (on the bar it leaves the menu system), a click chooses an item, and
// an item's hot key chooses it from anywhere in the menu system. F1 shows the help category of
// the highlighted item.

#include "kit/attributes.hpp"
#include "kit/screen.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarv::kit {

namespace menu_flag {
constexpr unsigned OpensPullDown = 1;  // the item opens the pull-down attached to it
constexpr unsigned NotSelectable = 2;  // shown in the non-selectable attribute, skipped
constexpr unsigned ClosesPullDown = 4; // after the action, back to the bar
constexpr unsigned ClosesAll = 8;      // after the action, the menu system ends: close-all result
constexpr unsigned Hidden = 16;        // not drawn nor reached by arrows, letter or click: only
                                       // its hot key chooses it
} // namespace menu_flag

// What an item's action asks of the menu system afterwards.
enum class ItemResult {
    FollowFlags, // as the item's flags say
    Stay,        // stay where the menu was, whatever the flags
    Leave,       // end the menu system with the item chosen
};
using ItemAction = std::function<ItemResult()>;

struct Menu;

struct MenuItem {
    int row = 0; // in the menu window's inside
    int col = 0;
    std::string text;
    char hot = 0; // highlighted at its first occurrence in the text (case counts)
    int tag = 0;
    unsigned flags = 0;
    ItemAction action;
    Key hot_key = key::None;
    int help = 0;
    std::shared_ptr<Menu> pull_down; // for items with menu_flag::OpensPullDown
};

enum class MenuType { Bar, PullDown };

struct Menu {
    WindowLayout window;
    std::function<void(Screen&)> on_open; // called when the menu's window has opened
    std::vector<MenuItem> items;
    int initial_tag = 0;
    MenuType type = MenuType::PullDown;
    int bar_width = 0; // width of the selection bar; 0: the item's text; clipped to the inside
    int text_pos = 0;  // blanks before each item's text
    std::uint8_t text_attr = attribute::MenuText;
    std::uint8_t hot_attr = attribute::MenuHotLetter;
    std::uint8_t nosel_attr = attribute::MenuUnavailable;
    std::uint8_t bar_attr = attribute::MenuHighlight;
};

enum class MenuStatus {
    Chosen,     // an action asked to leave (tag: its item)
    Escape,     // Esc on the outermost menu
    CloseAll,   // an item with the close-all flag was chosen (tag: its item)
    InputEnded, // the input ended
    Failed,     // a menu window could not be opened
};

struct MenuResult {
    MenuStatus status = MenuStatus::Escape;
    int tag = 0;
};

// Runs the menu system; every menu window is closed when it returns.
MenuResult run_menu(Screen& screen, Menu& menu);

} // namespace tarv::kit
