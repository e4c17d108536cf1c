#include "kit/menu.hpp"

#include <cctype>
#include <optional>

#include "kit/owned_window.hpp"

namespace tarv::kit {
namespace {

enum class Exit {
    None,     // keep going
    Closed,   // the pull-down closed (Esc, or flag 4 after an action)
    MoveLeft, // close and open the bar's previous item
    MoveRight,
    ClickedBar, // a click on the bar outside the pull-down
    Leave,
    CloseAll,
    InputEnded,
    Failed,
};

struct Outcome {
    Exit exit = Exit::None;
    int tag = 0;
    int bar_item = -1; // for ClickedBar
    // An item of a pull-down that closes it: its action runs once the pull-down is closed.
    const MenuItem* then_run = nullptr;
};

class MenuRunner {
public:
    MenuRunner(Screen& screen, Menu& root) : screen_(screen), root_(root) {}

    MenuResult run() {
        const Outcome out = [this] {
            const ScreenStateGuard keep(screen_);
            const Outcome level = run_level(root_, nullptr);
            if (level.then_run == nullptr)
                return level;
            screen_.set_help_category(level.then_run->help);
            return run_action(*level.then_run, false);
        }();
        switch (out.exit) {
        case Exit::Leave:
            return {MenuStatus::Chosen, out.tag};
        case Exit::CloseAll:
            return {MenuStatus::CloseAll, out.tag};
        case Exit::InputEnded:
            return {MenuStatus::InputEnded, 0};
        case Exit::Failed:
            return {MenuStatus::Failed, 0};
        default:
            return {MenuStatus::Escape, 0};
        }
    }

private:
    struct Level {
        Menu& menu;
        WindowHandle window;
        int selected;
        const Level* parent;
    };

    // An item the bar, the arrows, its letter or a click can reach.
    static bool selectable(const MenuItem& item) {
        return (item.flags & (menu_flag::NotSelectable | menu_flag::Hidden)) == 0;
    }
    static bool hidden(const MenuItem& item) { return (item.flags & menu_flag::Hidden) != 0; }

    int first_index(const Menu& menu) const {
        for (std::size_t i = 0; i < menu.items.size(); ++i)
            if (menu.items[i].tag == menu.initial_tag && selectable(menu.items[i]))
                return static_cast<int>(i);
        for (std::size_t i = 0; i < menu.items.size(); ++i)
            if (selectable(menu.items[i]))
                return static_cast<int>(i);
        return 0;
    }

    int step(const Menu& menu, int from, int delta) const {
        const int n = static_cast<int>(menu.items.size());
        int i = from;
        for (int k = 0; k < n; ++k) {
            i = (i + delta + n) % n;
            if (selectable(menu.items[static_cast<std::size_t>(i)]))
                return i;
        }
        return from;
    }

    int bar_cells(const Menu& menu, const MenuItem& item, const Window& w) const {
        int width = menu.bar_width > 0 ? menu.bar_width
                                       : menu.text_pos + static_cast<int>(item.text.size());
        if (item.col + width > w.inside_cols())
            width = w.inside_cols() - item.col;
        return width;
    }

    void draw(const Level& level) {
        Window* w = screen_.window(level.window);
        if (w == nullptr)
            return;
        for (std::size_t i = 0; i < level.menu.items.size(); ++i) {
            const MenuItem& item = level.menu.items[i];
            if (hidden(item))
                continue;
            const bool on = static_cast<int>(i) == level.selected;
            const std::uint8_t attr = on                 ? level.menu.bar_attr
                                      : selectable(item) ? level.menu.text_attr
                                                         : level.menu.nosel_attr;
            const int cells = bar_cells(level.menu, item, *w);
            w->put(item.row, item.col,
                   std::string(static_cast<std::size_t>(cells > 0 ? cells : 0), ' '), attr);
            w->put(item.row, item.col + level.menu.text_pos, item.text, attr);
            if (!on && selectable(item) && item.hot != 0) {
                const auto at = item.text.find(item.hot);
                if (at != std::string::npos)
                    w->put_attr(item.row, item.col + level.menu.text_pos + static_cast<int>(at), 1,
                                level.menu.hot_attr);
            }
        }
        if (!level.menu.items.empty())
            screen_.set_help_category(
                level.menu.items[static_cast<std::size_t>(level.selected)].help);
    }

    // The selectable item at a screen position, if any.
    std::optional<int> item_at(const Level& level, int screen_row, int screen_col) const {
        const Window* w = screen_.window(level.window);
        if (w == nullptr)
            return std::nullopt;
        const int row = screen_row - w->screen_row(0);
        const int col = screen_col - w->screen_col(0);
        for (std::size_t i = 0; i < level.menu.items.size(); ++i) {
            const MenuItem& item = level.menu.items[i];
            const int cells = bar_cells(level.menu, item, *w);
            if (item.row == row && col >= item.col && col < item.col + cells && selectable(item))
                return static_cast<int>(i);
        }
        return std::nullopt;
    }

    // The selectable item whose hot letter the key types, if any.
    std::optional<int> hot_letter_item(const Menu& menu, Key k) const {
        const std::uint8_t ch = key_char(k);
        if (ch < 0x20 || ch >= 0x7F)
            return std::nullopt;
        const int wanted = std::toupper(ch);
        for (std::size_t i = 0; i < menu.items.size(); ++i)
            if (selectable(menu.items[i]) && menu.items[i].hot != 0 &&
                std::toupper(static_cast<unsigned char>(menu.items[i].hot)) == wanted)
                return static_cast<int>(i);
        return std::nullopt;
    }

    static MenuItem* find_hot_key(Menu& menu, Key k) {
        for (auto& item : menu.items) {
            if (item.hot_key != key::None && item.hot_key == k &&
                (selectable(item) || hidden(item)))
                return &item;
            if (item.pull_down)
                if (MenuItem* found = find_hot_key(*item.pull_down, k))
                    return found;
        }
        return nullptr;
    }

    // Chooses an item: its action runs now, or, for an item that closes the pull-down it is
    // chosen in, once that pull-down is closed, so that nothing the command shows stands in
    // front of a menu that no longer takes keys.
    Outcome act(const MenuItem& item, bool in_pull_down) {
        if (item.action && (item.flags & menu_flag::ClosesPullDown) && in_pull_down)
            return {Exit::Closed, item.tag, -1, &item};
        return run_action(item, in_pull_down);
    }

    // Runs an item's action and says what its result and flags ask for.
    // While the action runs, its item's help category stays on the help stack, so F1 in a
    // dialog field without a category of its own shows the command's help.
    Outcome run_action(const MenuItem& item, bool in_pull_down) {
        ItemResult result = ItemResult::FollowFlags;
        if (item.action) {
            screen_.push_help_category(item.help);
            result = item.action();
            screen_.pop_help_category();
        }
        if (result == ItemResult::Leave)
            return {Exit::Leave, item.tag};
        if (result == ItemResult::Stay)
            return {};
        if (item.flags & menu_flag::ClosesAll)
            return {Exit::CloseAll, item.tag};
        if ((item.flags & menu_flag::ClosesPullDown) && in_pull_down)
            return {Exit::Closed, item.tag};
        return {};
    }

    // Chooses the selected item of a level; for a bar item that opens a pull-down, runs it
    // (and its neighbours as the user moves along). An item chosen by its hot letter or a click
    // is highlighted first, so its action runs under its own help category, as after the arrows.
    Outcome choose(Level& level) {
        MenuItem& item = level.menu.items[static_cast<std::size_t>(level.selected)];
        const bool in_pull_down = level.menu.type == MenuType::PullDown;
        if (!(item.flags & menu_flag::OpensPullDown) || !item.pull_down) {
            draw(level);
            return act(item, in_pull_down);
        }
        for (;;) {
            MenuItem& current = level.menu.items[static_cast<std::size_t>(level.selected)];
            if (!(current.flags & menu_flag::OpensPullDown) || !current.pull_down)
                return {};
            draw(level);
            Outcome out = run_level(*current.pull_down, &level);
            if (out.exit == Exit::MoveLeft || out.exit == Exit::MoveRight) {
                if (level.menu.type != MenuType::Bar)
                    return {};
                level.selected =
                    step(level.menu, level.selected, out.exit == Exit::MoveLeft ? -1 : 1);
                continue;
            }
            if (out.exit == Exit::ClickedBar) {
                level.selected = out.bar_item;
                continue;
            }
            if (out.exit == Exit::Closed) {
                // The pull-down is gone; the bar takes the next key once the command is done.
                if (out.then_run == nullptr)
                    return {};
                draw(level);
                screen_.set_help_category(out.then_run->help);
                const Outcome ran = run_action(*out.then_run, false);
                return ran.exit == Exit::Leave || ran.exit == Exit::CloseAll ? ran : Outcome{};
            }
            return out;
        }
    }

    Outcome run_level(Menu& menu, Level* parent) {
        const OwnedWindow window = open_owned_window(screen_, menu.window);
        if (!window.is_open())
            return {Exit::Failed, 0};
        if (menu.on_open)
            menu.on_open(screen_);
        Level level{menu, window.handle(), first_index(menu), parent};
        return loop(level);
    }

    Outcome loop(Level& level) {
        const bool bar = level.menu.type == MenuType::Bar;
        const Key next = bar ? key::Right : key::Down;
        const Key previous = bar ? key::Left : key::Up;
        for (;;) {
            if (level.menu.items.empty())
                return {Exit::Closed, 0};
            draw(level);
            const Event ev = screen_.next_event();
            Outcome out;
            if (ev.type == Event::Type::Click) {
                if (const std::optional<int> hit = item_at(level, ev.row, ev.col)) {
                    level.selected = *hit;
                    out = choose(level);
                } else if (level.parent != nullptr) {
                    if (const std::optional<int> on_bar = item_at(*level.parent, ev.row, ev.col))
                        return {Exit::ClickedBar, 0, *on_bar};
                    return {Exit::Closed, 0};
                }
            } else if (ev.type == Event::Type::KeyPress) {
                const Key k = ev.key;
                if (k == key::EndOfInput)
                    return {Exit::InputEnded, 0};
                if (k == key::Esc)
                    return {Exit::Closed, 0};
                if (MenuItem* hot = find_hot_key(root_, k)) {
                    out = act(*hot, !bar);
                } else if (k == next) {
                    level.selected = step(level.menu, level.selected, 1);
                } else if (k == previous) {
                    level.selected = step(level.menu, level.selected, -1);
                } else if (!bar && (k == key::Left || k == key::Right) && level.parent != nullptr) {
                    return {k == key::Left ? Exit::MoveLeft : Exit::MoveRight, 0};
                } else if (k == key::Home || k == key::End) {
                    level.selected =
                        step(level.menu, k == key::Home ? -1 : 0, k == key::Home ? 1 : -1);
                } else if (k == key::Enter || (bar && k == key::Down)) {
                    out = choose(level);
                } else if (const std::optional<int> hit = hot_letter_item(level.menu, k)) {
                    level.selected = *hit;
                    out = choose(level);
                }
            }
            if (out.exit != Exit::None)
                return out;
        }
    }

    Screen& screen_;
    Menu& root_;
};

} // namespace

MenuResult run_menu(Screen& screen, Menu& menu) {
    return MenuRunner(screen, menu).run();
}

} // namespace tarv::kit
