/*
 * Builds the menu bar and its pull-downs from constant tables of item rows and binds each row's
 * operation to the session. Each operation builds a ViewContext or EditContext from the session
 * parts its command uses and runs the command. The action that make_item attaches then passes the
 * result to apply_result. Rows without an operation get no action, so the menu acts on their tag
 * and flags alone; Exit is the exception and runs the save prompt instead. The bar's on_open
 * records its window in the frame as the menu bar.
 */
#include "workbench/main_menu.hpp"

#include <span>
#include <string>

#include "kit/attributes.hpp"
#include "workbench/commands/commands.hpp"
#include "workbench/commands/edit_entries.hpp"
#include "workbench/session/screen_services.hpp"

namespace tarv::workbench {

namespace {

using kit::menu_flag::ClosesAll;
using kit::menu_flag::ClosesPullDown;
using kit::menu_flag::Hidden;
using kit::menu_flag::OpensPullDown;

using Operation = CommandResult (*)(Session&);

// The tag of the hidden Undo item on the bar.
constexpr int kTagUndo = 9;

// The commands as the menu runs them: each gets the parts of the session it works on, and the
// menu applies what it reports.
ViewContext view_of(Session& s) {
    return {s.frame, s.names, s.catalog, s.settings, s.critical};
}
EditContext edit_of(Session& s) {
    return {s.frame, s.names, s.settings, s.catalog};
}
// The save prompt before Open and Exit, applied at once: what a Save it ran changed holds even
// when the action that asked is given up. True when that action goes on.
bool save_prompt_passed(Session& s) {
    const CommandResult asked = save_prompt(edit_of(s));
    apply_result(s, asked);
    // Only Done lets Open or Exit go on; any other end, such as Esc at the prompt, stops them.
    return asked.end == CommandResult::Done;
}
CommandResult run_open(Session& s) {
    // Esc at the save prompt cancels Open before the path window is shown.
    if (!save_prompt_passed(s))
        return CommandResult::Cancelled;
    return file_open(edit_of(s));
}
CommandResult run_save(Session& s) {
    return file_save(edit_of(s));
}
CommandResult run_convert(Session& s) {
    return file_convert(edit_of(s));
}
CommandResult run_template(Session& s) {
    return file_template(edit_of(s));
}
CommandResult run_print(Session& s) {
    return file_print(edit_of(s), s.critical);
}
CommandResult run_print_using(Session& s) {
    return file_print_using(edit_of(s));
}
CommandResult run_sort(Session& s) {
    return sort_catalog(edit_of(s), s.sort_keys);
}
CommandResult run_duplicates(Session& s) {
    return delete_duplicates(edit_of(s));
}
CommandResult run_undo(Session& s) {
    return undo_change(edit_of(s));
}

// The Delete, Extract and Move commands, one instance per menu item.
template <EditOperation operation, SelectionMode mode, Criterion criterion>
CommandResult run_edit(Session& s) {
    // Each template instance is a separate plain function that fits Operation, so every menu
    // item's operation, mode and criterion are fixed at compile time.
    return edit_entries(edit_of(s), s.prompts, s.critical, {operation, mode, criterion});
}
constexpr auto kDel = EditOperation::Delete;
constexpr auto kExt = EditOperation::Extract;
constexpr auto kMov = EditOperation::Move;
constexpr auto kSelect = SelectionMode::Select;
constexpr auto kMatching = SelectionMode::Matching;
constexpr auto kNonMatching = SelectionMode::NonMatching;
CommandResult run_about(Session& s) {
    about(s.frame.screen);
    return CommandResult::Done;
}
CommandResult run_browse(Session& s) {
    return view_browse(view_of(s));
}
CommandResult run_search(Session& s) {
    return view_search(view_of(s), s.prompts);
}
CommandResult run_newer(Session& s) {
    return view_newer(view_of(s), s.prompts);
}
CommandResult run_older(Session& s) {
    return view_older(view_of(s), s.prompts);
}

// One menu item as a constant: its position within its window, text, hot letter, tag, flags,
// operation, hot key and help number.
struct ItemRow {
    int row;
    int col;
    const char* text;
    char hot;
    int tag;
    unsigned flags;
    Operation operation; // nullptr: not built yet, or the main loop acts on the result
    kit::Key hot_key;
    int help;
};

// Hot keys shared by the table rows below; a 0 in a row means the item has no hot key.
constexpr kit::Key kAltO = kit::alt_key('o'), kAltS = kit::alt_key('s'), kAltP = kit::alt_key('p'),
                   kAltU = kit::alt_key('u'), kAltX = kit::alt_key('x'),
                   kCtrlS = kit::ctrl_key('s');

// The File rows use rows 0-7 and 9, leaving row 8 blank above Exit. DOS Shell and Exit have no
// operation and close all menus, so their tags are handled elsewhere.
constexpr ItemRow kFileItems[] = {
    {0, 0, "Open        (ALT-O)", 'O', 101, ClosesPullDown, run_open, kAltO, 621},
    {1, 0, "Save        (ALT-S)", 'S', 102, ClosesPullDown, run_save, kAltS, 622},
    {2, 0, "Convert", 'C', 103, ClosesPullDown, run_convert, 0, 623},
    {3, 0, "Template", 'T', 104, ClosesPullDown, run_template, 0, 624},
    {4, 0, "Print       (ALT-P)", 'P', 105, ClosesPullDown, run_print, kAltP, 625},
    {5, 0, "Print using (ALT-U)", 'u', 106, ClosesPullDown, run_print_using, kAltU, 626},
    {6, 0, "DOS Shell", 'D', kTagDosShell, ClosesAll, nullptr, 0, 627},
    {7, 0, "About...", 'A', 108, ClosesPullDown, run_about, 0, 628},
    {9, 0, "Exit        (ALT-X)", 'x', kTagExit, ClosesAll, nullptr, kAltX, 629},
};

constexpr ItemRow kViewItems[] = {
    {0, 0, "Browse", 'B', 301, ClosesPullDown, run_browse, 0, 631},
    {1, 0, "Search", 'S', 302, ClosesPullDown, run_search, 0, 632},
    {2, 0, "View Newer", 'N', 303, ClosesPullDown, run_newer, 0, 633},
    {3, 0, "View Older", 'O', 304, ClosesPullDown, run_older, 0, 634},
};

// Newer and Older use Matching mode together with a date criterion; Non-matching is paired only
// with the Search criterion.
constexpr ItemRow kDeleteItems[] = {
    {0, 0, "Select", 'S', 401, ClosesPullDown, run_edit<kDel, kSelect, Criterion::None>, 0, 651},
    {1, 0, "Delete matching", 'm', 402, ClosesPullDown,
     run_edit<kDel, kMatching, Criterion::Search>, 0, 652},
    {2, 0, "Delete non-matching", 'n', 403, ClosesPullDown,
     run_edit<kDel, kNonMatching, Criterion::Search>, 0, 653},
    {3, 0, "Delete Newer", 'w', 404, ClosesPullDown, run_edit<kDel, kMatching, Criterion::Newer>, 0,
     654},
    {4, 0, "Delete Older", 'O', 405, ClosesPullDown, run_edit<kDel, kMatching, Criterion::Older>, 0,
     655},
    {5, 0, "Delete duplicates", 'u', 406, ClosesPullDown, run_duplicates, 0, 656},
};

constexpr ItemRow kExtractItems[] = {
    {0, 0, "Select", 'S', 501, ClosesPullDown, run_edit<kExt, kSelect, Criterion::None>, 0, 661},
    {1, 0, "Extract matching", 'm', 502, ClosesPullDown,
     run_edit<kExt, kMatching, Criterion::Search>, 0, 662},
    {2, 0, "Extract non-matching", 'n', 503, ClosesPullDown,
     run_edit<kExt, kNonMatching, Criterion::Search>, 0, 663},
    {3, 0, "Extract Newer", 'w', 504, ClosesPullDown, run_edit<kExt, kMatching, Criterion::Newer>,
     0, 664},
    {4, 0, "Extract Older", 'O', 505, ClosesPullDown, run_edit<kExt, kMatching, Criterion::Older>,
     0, 665},
};

constexpr ItemRow kMoveItems[] = {
    {0, 0, "Select", 'S', 601, ClosesPullDown, run_edit<kMov, kSelect, Criterion::None>, 0, 671},
    {1, 0, "Move matching", 'M', 602, ClosesPullDown, run_edit<kMov, kMatching, Criterion::Search>,
     0, 672},
    {2, 0, "Move non-matching", 'n', 603, ClosesPullDown,
     run_edit<kMov, kNonMatching, Criterion::Search>, 0, 673},
    {3, 0, "Move Newer", 'w', 604, ClosesPullDown, run_edit<kMov, kMatching, Criterion::Newer>, 0,
     674},
    {4, 0, "Move Older", 'O', 605, ClosesPullDown, run_edit<kMov, kMatching, Criterion::Older>, 0,
     675},
};

struct PullDownRow {
    int top, left, bottom, right;
    int bar_width;
    std::span<const ItemRow> items;
};

struct BarRow {
    ItemRow item;
    const PullDownRow* pull_down; // nullptr: the item runs its operation itself
};

// Each window is given as top, left, bottom and right. File spans rows 1-12, which leaves 10 rows
// inside its single border for item rows 0-9. View's rows 1-6 leave 4 rows for its 4 items.
constexpr PullDownRow kFileMenu{1, 0, 12, 21, 40, kFileItems};
constexpr PullDownRow kViewMenu{1, 9, 6, 22, 18, kViewItems};
constexpr PullDownRow kDeleteMenu{1, 27, 8, 49, 40, kDeleteItems};
constexpr PullDownRow kExtractMenu{1, 38, 7, 61, 40, kExtractItems};
constexpr PullDownRow kMoveMenu{1, 50, 7, 70, 40, kMoveItems};

// Sort has no pull-down and runs its operation straight from the bar, and Ctrl-S also reaches it.
constexpr BarRow kBarItems[] = {
    {{0, 1, " File ", 'F', 1, OpensPullDown, nullptr, 0, 51}, &kFileMenu},
    {{0, 10, " View ", 'V', 3, OpensPullDown, nullptr, 0, 52}, &kViewMenu},
    {{0, 19, " Sort ", 'S', 2, 0, run_sort, kCtrlS, 641}, nullptr},
    {{0, 28, " Delete ", 'D', 2, OpensPullDown, nullptr, 0, 54}, &kDeleteMenu},
    {{0, 39, " Extract ", 'E', 2, OpensPullDown, nullptr, 0, 55}, &kExtractMenu},
    {{0, 51, " Move ", 'M', 2, OpensPullDown, nullptr, 0, 56}, &kMoveMenu},
    // Undo has no place on the bar: its key chooses it from anywhere in the menu system.
    {{0, 0, "", 0, kTagUndo, Hidden | ClosesPullDown, run_undo, kit::key::AltBackspace, 57},
     nullptr},
};

// The bar and every pull-down get the same four attributes.
void set_attributes(kit::Menu& menu) {
    menu.text_attr = kit::attribute::MenuText;
    menu.hot_attr = kit::attribute::MenuHotLetter;
    menu.nosel_attr = kit::attribute::MenuUnavailable;
    menu.bar_attr = kit::attribute::MenuHighlight;
}

// Copies the row into a menu item. Only Exit and rows with an operation get an action.
kit::MenuItem make_item(Session& session, const ItemRow& row) {
    kit::MenuItem item;
    item.row = row.row;
    item.col = row.col;
    item.text = row.text;
    item.hot = row.hot;
    item.tag = row.tag;
    item.flags = row.flags;
    item.hot_key = row.hot_key;
    item.help = row.help;
    const Operation operation = row.operation;
    // Exit's action runs no operation; it returns Leave or Stay from the save prompt.
    if (row.tag == kTagExit) {
        // Esc at the save prompt keeps the pull-down open; otherwise the program ends.
        item.action = [&session] {
            return save_prompt_passed(session) ? kit::ItemResult::Leave : kit::ItemResult::Stay;
        };
    } else if (operation != nullptr) {
        // The function pointer is captured by value and the session by reference, so the session
        // must outlive the menu built from it.
        item.action = [&session, operation] {
            apply_result(session, operation(session));
            return kit::ItemResult::FollowFlags;
        };
    }
    return item;
}

std::shared_ptr<kit::Menu> make_pull_down(Session& session, const PullDownRow& row) {
    auto menu = std::make_shared<kit::Menu>();
    menu->window = {row.top,
                    row.left,
                    row.bottom,
                    row.right,
                    kit::border::Single,
                    kit::attribute::PullDownBorder,
                    kit::attribute::MenuText};
    // The shadow is drawn each time the pull-down opens.
    menu->on_open = draw_shadow;
    menu->type = kit::MenuType::PullDown;
    // Each pull-down opens on its first item.
    menu->initial_tag = row.items.front().tag;
    menu->bar_width = row.bar_width;
    menu->text_pos = 1;
    set_attributes(*menu);
    for (const ItemRow& item : row.items)
        menu->items.push_back(make_item(session, item));
    return menu;
}

} // namespace

std::unique_ptr<kit::Menu> build_main_menu(Session& session) {
    auto bar = std::make_unique<kit::Menu>();
    // The bar is row 0 across the full screen width, with no border.
    bar->window = {0,
                   0,
                   0,
                   session.frame.cols - 1,
                   kit::border::None,
                   kit::attribute::NoBorder,
                   kit::attribute::MenuText};
    Frame& frame = session.frame;
    // The frame is captured by reference, and the bar's active window handle is stored in it each
    // time the bar opens.
    bar->on_open = [&frame](kit::Screen& screen) { frame.menu_bar = screen.active(); };
    bar->type = kit::MenuType::Bar;
    // Tag 1 is File, so the bar starts on File.
    bar->initial_tag = 1;
    bar->bar_width = 0;
    bar->text_pos = 0;
    set_attributes(*bar);
    for (const BarRow& row : kBarItems) {
        kit::MenuItem item = make_item(session, row.item);
        // Only bar rows with a pull-down row get a pull-down; the rest keep the action from
        // make_item.
        if (row.pull_down != nullptr)
            item.pull_down = make_pull_down(session, *row.pull_down);
        bar->items.push_back(std::move(item));
    }
    return bar;
}

} // namespace tarv::workbench
