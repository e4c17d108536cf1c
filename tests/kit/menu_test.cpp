#include "kit/menu.hpp"
#include "kit/test_backend.hpp"
#include "support/marked_screens.hpp"

#include <gtest/gtest.h>

namespace tarv::kit {
namespace {

using test::screen_at;

// A bar like the workbench's: File and View open pull-downs, Sort acts from the bar.
class MenuTest : public ::testing::Test {
protected:
    TestBackend backend;
    Screen screen{backend};
    std::vector<int> ran;
    Menu bar;
    ItemResult exit_answer = ItemResult::FollowFlags;

    ItemAction record(int tag, ItemResult result = ItemResult::FollowFlags) {
        return [this, tag, result] {
            ran.push_back(tag);
            return result;
        };
    }

    void SetUp() override {
        auto file = std::make_shared<Menu>();
        file->window = {1, 0, 7, 21, border::Single, 0x71, 0x70};
        file->on_open = [](Screen& s) { s.shadow(0x07); };
        file->initial_tag = 101;
        file->bar_width = 40;
        file->text_pos = 1;
        file->items = {
            {0, 0, "Open        (ALT-O)", 'O', 101, menu_flag::ClosesPullDown, record(101),
             alt_key('O'), 621, nullptr},
            {1, 0, "Print using (ALT-U)", 'u', 106, menu_flag::ClosesPullDown, record(106),
             alt_key('U'), 626, nullptr},
            {2, 0, "DOS Shell", 'D', 107, menu_flag::ClosesAll, {}, key::None, 627, nullptr},
            {3, 0, "Stays", 'y', 110, 0, record(110), key::None, 630, nullptr},
            {4, 0, "Exit        (ALT-X)", 'x', 109, menu_flag::ClosesAll,
             [this] {
                 ran.push_back(109);
                 return exit_answer;
             },
             alt_key('X'), 629, nullptr},
        };
        auto view = std::make_shared<Menu>();
        view->window = {1, 9, 4, 22, border::Single, 0x71, 0x70};
        view->initial_tag = 301;
        view->bar_width = 18;
        view->text_pos = 1;
        view->items = {
            {0, 0, "Browse", 'B', 301, menu_flag::ClosesPullDown, record(301), key::None, 631,
             nullptr},
            {1, 0, "Search", 'S', 302, menu_flag::ClosesPullDown, record(302), key::None, 632,
             nullptr},
        };
        bar.window = {0, 0, 0, 79, border::None, 0x00, 0x70};
        bar.type = MenuType::Bar;
        bar.initial_tag = 1;
        bar.items = {
            {0, 1, " File ", 'F', 1, menu_flag::OpensPullDown, {}, key::None, 51, file},
            {0, 10, " View ", 'V', 3, menu_flag::OpensPullDown, {}, key::None, 52, view},
            {0, 19, " Sort ", 'S', 2, 0, record(2), ctrl_key('S'), 641, nullptr},
            // Chosen by its hot key alone: never drawn, nor reached by arrows, letter or click.
            {0, 70, " Undo ", 'U', 4, menu_flag::Hidden, record(4), key::AltBackspace, 0, nullptr},
        };
    }

    MenuResult run(const char* keys) {
        EXPECT_TRUE(backend.push(keys)) << backend.error();
        return run_menu(screen, bar);
    }
};

TEST_F(MenuTest, ResultsAndActions) {
    struct Case {
        const char* keys;
        MenuStatus status;
        int tag;
        std::vector<int> ran;
    };
    const Case cases[] = {
        {"Esc", MenuStatus::Escape, 0, {}},
        {"Enter Enter Esc", MenuStatus::Escape, 0, {101}},            // Open closes its pull-down
        {"Enter Down Down Enter", MenuStatus::CloseAll, 107, {}},     // DOS Shell: close-all
        {"Enter 'd'", MenuStatus::CloseAll, 107, {}},                 // by its hot letter
        {"Enter 'y' 'y' Esc Esc", MenuStatus::Escape, 0, {110, 110}}, // flag 0: the pull-down stays
        {"'v' 's' Esc", MenuStatus::Escape, 0, {302}},
        {"Right Right Enter Esc", MenuStatus::Escape, 0, {2}}, // Sort acts from the bar
        {"Ctrl-S Esc", MenuStatus::Escape, 0, {2}},            // hot key from the bar
        {"Down Alt-U Esc", MenuStatus::Escape, 0, {106}},      // hot key from a pull-down
        {"'v' Alt-X", MenuStatus::CloseAll, 109, {109}},       // from another pull-down
        {"Enter Left Enter Esc", MenuStatus::Escape, 0, {2}},  // Left from File's pull-down: Sort
        {"Enter Right 'b' Esc", MenuStatus::Escape, 0, {301}}, // Right moves to View's
        {"Enter Up Enter", MenuStatus::CloseAll, 109, {109}},  // Up wraps to the last item
        {"Enter", MenuStatus::InputEnded, 0, {}},
        {"Alt-Backspace Esc", MenuStatus::Escape, 0, {4}},              // a hidden item's hot key
        {"Down Alt-Backspace Esc Esc", MenuStatus::Escape, 0, {4}},     // ... from a pull-down
        {"'u' Click(0,72) Left Enter Esc", MenuStatus::Escape, 0, {2}}, // else unreachable
    };
    for (const auto& c : cases) {
        ran.clear();
        const MenuResult r = run(c.keys);
        EXPECT_EQ(r.status, c.status) << c.keys;
        EXPECT_EQ(r.tag, c.tag) << c.keys;
        EXPECT_EQ(ran, c.ran) << c.keys;
        EXPECT_EQ(screen.window_count(), 0u) << c.keys;
        EXPECT_EQ(backend.steps_left(), 0u) << c.keys;
    }
}

TEST_F(MenuTest, AnActionCanKeepThePullDownOpenOrLeave) {
    exit_answer = ItemResult::Stay; // Esc at the save prompt: the close-all does not happen
    EXPECT_EQ(run("Enter 'x' Esc Esc").status, MenuStatus::Escape);
    EXPECT_EQ(ran, (std::vector<int>{109}));
    exit_answer = ItemResult::Leave;
    const MenuResult r = run("Alt-X");
    EXPECT_EQ(r.status, MenuStatus::Chosen);
    EXPECT_EQ(r.tag, 109);
}

TEST_F(MenuTest, DrawsHotLettersSelectionBarAndShadow) {
    run("#bar Enter #pulled Down #moved Esc Esc");
    const Grid bar_only = screen_at(backend, "bar");
    EXPECT_EQ(bar_only.row_bytes(0).substr(0, 25), "  File     View     Sort ");
    EXPECT_EQ(bar_only.row_bytes(0).find("Undo"), std::string::npos); // a hidden item
    EXPECT_EQ(bar_only.at(0, 1).attr, 0x4F);                          // the selected item
    EXPECT_EQ(bar_only.at(0, 11).attr, 0x74); // V, the hot letter of " View "
    EXPECT_EQ(bar_only.at(0, 12).attr, 0x70);
    const Grid pulled = screen_at(backend, "pulled");
    // The selection bar spans the pull-down's inside: bar width 40 clipped to 20.
    EXPECT_EQ(pulled.row_bytes(2).substr(1, 20), " Open        (ALT-O)");
    EXPECT_EQ(pulled.at(2, 1).attr, 0x4F);
    EXPECT_EQ(pulled.at(2, 20).attr, 0x4F);
    // "Print using": the hot letter u is the first lower-case u.
    EXPECT_EQ(pulled.at(3, 8).ch, 'u');
    EXPECT_EQ(pulled.at(3, 8).attr, 0x74);
    EXPECT_EQ(pulled.at(3, 3).attr, 0x70);
    // Shadow right of and below the pull-down.
    EXPECT_EQ(pulled.at(3, 22).attr, 0x07);
    EXPECT_EQ(pulled.at(8, 5).attr, 0x07);
    const Grid moved = screen_at(backend, "moved");
    EXPECT_EQ(moved.at(3, 1).attr, 0x4F);
    EXPECT_EQ(moved.at(2, 2).attr, 0x74); // O of Open, no longer selected
}

TEST_F(MenuTest, ClicksChooseItems) {
    EXPECT_EQ(run("Click(0,3) Click(4,5)").status, MenuStatus::CloseAll); // File, then DOS Shell
    ran.clear();
    // A click on the bar outside the open pull-down moves there.
    EXPECT_EQ(run("Click(0,3) Click(0,12) Click(3,12) Esc").status, MenuStatus::Escape);
    EXPECT_EQ(ran, (std::vector<int>{302}));
}

TEST_F(MenuTest, F1ShowsTheHighlightedItemsCategory) {
    std::vector<int> asked;
    screen.set_help(key::F1, [&](Screen&, int cat) { asked.push_back(cat); });
    run("F1 Right F1 Left Enter F1 Down F1 Esc Esc");
    EXPECT_EQ(asked, (std::vector<int>{51, 52, 621, 626}));
}

TEST_F(MenuTest, AnItemThatClosesItsPullDownRunsWithOnlyTheBarBehindIt) {
    std::vector<int> asked;
    screen.set_help(key::F1, [&](Screen&, int category) { asked.push_back(category); });
    // Print using waits for a key in its action, as a message box does.
    bar.items[0].pull_down->items[1].action = [this] {
        ran.push_back(106);
        screen.next_event();
        return ItemResult::FollowFlags;
    };
    for (const char* keys :
         {"Enter 'u' F1 'k' 'v' 's' Esc", "Enter 'U' F1 'k' 'v' 's' Esc",
          "Enter Click(3,5) F1 'k' 'v' 's' Esc", "Enter Alt-U F1 'k' 'v' 's' Esc"}) {
        asked.clear();
        ran.clear();
        const std::size_t first = backend.steps_read();
        run(keys);
        // F1 in the command shows its own help.
        EXPECT_EQ(asked, std::vector<int>{626}) << keys;
        const Grid& during = backend.screen_at_step(first + 2); // as F1 was read
        EXPECT_EQ(during.row_bytes(3).find("Print using"), std::string::npos) << keys;
        EXPECT_EQ(during.at(0, 1).attr, 0x4F) << keys; // File, on the bar
        // The key after the command acts on the bar at once: View, then its Search.
        EXPECT_EQ(ran, (std::vector<int>{106, 302})) << keys;
        EXPECT_EQ(backend.steps_left(), 0u) << keys;
    }
}

} // namespace
} // namespace tarv::kit
