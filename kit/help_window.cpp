/*
 * Runs the interactive help viewer. `show_help` opens the window, and `HelpViewer` opens the help
 * file, finds the category and loops: it waits for a step, reads a page through `HelpFile` and
 * redraws. Every page change rereads the category from its remembered start offset.
 * Cross-references are kept only where they fall inside the window, and the selected one is drawn
 * in the bar attribute. `define_help` installs a hot-key callback that holds its definition
 * through a shared pointer.
 */
#include "kit/help_window.hpp"

#include "kit/help_file.hpp"
#include "kit/key_input.hpp"
#include "kit/owned_window.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace tarv::kit {
namespace {

constexpr std::string_view kTitle = "[ Help ]";
constexpr std::string_view kNoCategory = "No help category defined.";
constexpr std::string_view kFileNotFound = "Help file not found:  ";
constexpr std::string_view kCategoryNotFound = "Help category not found:  ";
constexpr std::string_view kPressAKey = "\nPress a key to continue.";

// The page indicator on the bottom border: the label stands at the right end of the indicator,
// border line characters fill the rest.
struct Indicator {
    bool previous;
    bool next;
    std::string_view label;
};
// Chosen by whether a previous and a next page exist. All four combinations are listed, and with
// neither the label is empty, so the indicator is only border line.
constexpr Indicator kIndicators[] = {
    {true, true, "PgUp/PgDn"},
    {true, false, "PgUp"},
    {false, true, "PgDn"},
    {false, false, ""},
};

std::string_view indicator_label(bool previous, bool next) {
    for (const auto& i : kIndicators)
        if (i.previous == previous && i.next == next)
            return i.label;
    return {};
}

class HelpViewer {
public:
    HelpViewer(Screen& screen, Window& window, const HelpDefinition& definition)
        : screen_(screen), window_(window), def_(definition) {}

    // Category 0, a file that cannot be opened and an unknown category each show a message and
    // return without entering the loop. Follow indexes `references_` by `selected_`; `next_step`
    // returns it only when a click hit a reference or the list is non-empty.
    void run(int category) {
        if (category == 0)
            return message(std::string(kNoCategory));
        if (!file_.open(def_.path))
            return message(std::string(kFileNotFound) + def_.path);
        const auto start = file_.find(category);
        if (!start)
            return message(std::string(kCategoryNotFound) + std::to_string(category));
        show_category(*start);
        for (;;) {
            switch (next_step()) {
            case Step::Close:
                return;
            case Step::PreviousPage:
                go_to_page(page_.number - 1);
                break;
            case Step::NextPage:
                go_to_page(page_.number + 1);
                break;
            case Step::Follow:
                follow(references_[static_cast<std::size_t>(selected_)].name);
                break;
            }
        }
    }

private:
    enum class Step { Close, PreviousPage, NextPage, Follow };

    // Writes a failure in the text attribute, wrapping at the window's edge, and waits for a key.
    void message(const std::string& text) {
        window_.clear();
        const std::string all = text + std::string(kPressAKey);
        int row = 0;
        int col = 0;
        for (const char ch : all) {
            if (ch == '\n' || col >= window_.inside_cols()) {
                ++row;
                col = 0;
                if (ch == '\n')
                    continue;
            }
            window_.put(row, col++, std::string_view(&ch, 1), def_.text_attr);
        }
        wait_key_value(screen_);
    }

    // The message clears the window, so after an unknown name the current category is redrawn from
    // its first page.
    void follow(const std::string& name) {
        if (const auto start = file_.find(name))
            return show_category(*start);
        message(std::string(kCategoryNotFound) + name);
        show_category(start_);
    }

    void show_category(std::uint32_t start) {
        // Remembered so that later page moves reread the category from here.
        start_ = start;
        page_ = file_.read_page(start_, 0);
        draw_page();
    }

    // Re-reads the category from its start up to the page wanted; a page that cannot be reached
    // leaves the window as it is.
    void go_to_page(int wanted) {
        // `read_page` stops at the category's end, so asking past it returns an earlier page. If
        // the number matches the current page, nothing is redrawn.
        HelpPage page = file_.read_page(start_, wanted);
        if (page.number == page_.number)
            return;
        page_ = std::move(page);
        draw_page();
    }

    void draw_page() {
        window_.clear();
        // Lines beyond the window's inside rows are not drawn.
        for (std::size_t row = 0;
             row < page_.lines.size() && static_cast<int>(row) < window_.inside_rows(); ++row)
            window_.put(static_cast<int>(row), 0, page_.lines[row], def_.text_attr);
        // Only what can be seen can be selected.
        references_.clear();
        for (const auto& ref : page_.references)
            if (ref.row < window_.inside_rows() && ref.col < window_.inside_cols())
                references_.push_back(ref);
        // From here on, only `references_` is used for drawing, selection and clicks.
        page_.references.clear();
        // Every new page starts with its first visible reference selected.
        selected_ = 0;
        draw_references();
        draw_indicator();
    }

    void draw_references() {
        for (std::size_t i = 0; i < references_.size(); ++i) {
            const auto& ref = references_[i];
            // A reference's name is the same as its shown text at that column, so redrawing the
            // name only recolours that stretch of text.
            window_.put(ref.row, ref.col, ref.name,
                        static_cast<int>(i) == selected_ ? def_.bar_attr : def_.reference_attr);
        }
    }

    void draw_indicator() {
        const std::string_view label = indicator_label(page_.number > 0, !page_.last);
        // The label is right-aligned within the indicator width: "PgUp" (4 characters) gets 5 line
        // characters in front of it, 9 in total. The longest label is 9 characters, so the count
        // never goes negative.
        std::string text(help_window::kIndicatorWidth - label.size(),
                         static_cast<char>(window_.horizontal_line()));
        text += label;
        window_.set_title(text, TitlePlace{true, help_window::kIndicatorColumn}, def_.window_attr);
    }

    // Loops until some event means a step. A click counts only on a reference, and other non-key
    // events are ignored. PgUp, PgDn and Enter are ignored when there is no such page or no
    // reference, and any other key goes to `move_selection`.
    Step next_step() {
        for (;;) {
            const Event event = screen_.next_event();
            if (event.type == Event::Type::Click) {
                if (const std::optional<int> hit = reference_at(event.row, event.col)) {
                    selected_ = *hit;
                    return Step::Follow;
                }
                continue;
            }
            if (event.type != Event::Type::KeyPress)
                continue;
            switch (event.key) {
            case key::EndOfInput:
            case key::Esc:
                return Step::Close;
            case key::PgUp:
                if (page_.number > 0)
                    return Step::PreviousPage;
                break;
            case key::PgDn:
                if (!page_.last)
                    return Step::NextPage;
                break;
            case key::Enter:
                if (!references_.empty())
                    return Step::Follow;
                break;
            default:
                move_selection(event.key);
                break;
            }
        }
    }

    void move_selection(Key k) {
        const int count = static_cast<int>(references_.size());
        if (count == 0)
            return;
        int next = selected_;
        switch (k) {
        case key::Right:
        case key::Tab:
            // Wraps around: with 3 references, Right from 2 goes to 0 and Left from 0 goes to 2.
            next = (selected_ + 1) % count;
            break;
        case key::Left:
        case key::ShiftTab:
            next = (selected_ + count - 1) % count;
            break;
        case key::Home:
            next = 0;
            break;
        case key::End:
            next = count - 1;
            break;
        case key::Down:
            next = nearest_on_other_row(1);
            break;
        case key::Up:
            next = nearest_on_other_row(-1);
            break;
        // Keys not listed leave both the selection and the screen unchanged.
        default:
            return;
        }
        selected_ = next;
        draw_references();
    }

    // The cross-reference on the nearest row above (-1) or below (1) the selected one, the one
    // closest in column there; the selected one when there is none.
    int nearest_on_other_row(int direction) const {
        // Compares (rows away, column difference) as a pair, so the nearer row wins first. The
        // first candidate is always taken, because `best` equals `selected_` until one is found,
        // and the selected reference itself is never a candidate. Example: selected at (2,10),
        // with candidates at (3,30) and (5,10): (3,30) wins.
        const auto& from = references_[static_cast<std::size_t>(selected_)];
        int best = selected_;
        std::pair<int, int> best_distance{0, 0};
        for (std::size_t i = 0; i < references_.size(); ++i) {
            const auto& ref = references_[i];
            const int rows = (ref.row - from.row) * direction;
            if (rows <= 0)
                continue;
            const std::pair<int, int> distance{rows, std::abs(ref.col - from.col)};
            if (best == selected_ || distance < best_distance) {
                best = static_cast<int>(i);
                best_distance = distance;
            }
        }
        return best;
    }

    // The cross-reference at a screen position, if any.
    std::optional<int> reference_at(int screen_row, int screen_col) const {
        // Converts screen coordinates into inside coordinates, relative to the window's origin. A
        // hit must be on the reference's row and within the length of its name.
        const int row = screen_row - window_.screen_row(0);
        const int col = screen_col - window_.screen_col(0);
        for (std::size_t i = 0; i < references_.size(); ++i) {
            const auto& ref = references_[i];
            if (ref.row == row && col >= ref.col &&
                col < ref.col + static_cast<int>(ref.name.size()))
                return static_cast<int>(i);
        }
        return std::nullopt;
    }

    Screen& screen_;
    Window& window_;
    const HelpDefinition& def_;
    HelpFile file_;
    std::uint32_t start_ = 0;
    HelpPage page_;
    std::vector<HelpReference> references_;
    int selected_ = 0;
};

} // namespace

void show_help(Screen& screen, const HelpDefinition& definition, int category) {
    // Held for the whole call, including the viewer's loop.
    const ScreenStateGuard keep(screen);
    WindowLayout place = help_window::kPlace;
    place.border_attr = definition.window_attr;
    place.window_attr = definition.window_attr;
    const OwnedWindow help = open_owned_window(screen, place);
    // If the window cannot open, the call returns and shows nothing.
    if (!help.is_open())
        return;
    screen.set_title(kTitle, TitlePlace{}, definition.window_attr);
    if (definition.on_open)
        definition.on_open(screen);
    screen.hide_caret();
    // If the handle no longer gives a window, the viewer never runs.
    if (Window* window = screen.window(help.handle()))
        HelpViewer(screen, *window, definition).run(category);
}

void define_help(Screen& screen, HelpDefinition definition) {
    if (definition.path.empty())
        return remove_help(screen);
    // The upper-casing is done on this copy, before it is shared.
    for (char& ch : definition.path)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The shared pointer to a const definition keeps one copy alive for as long as the screen
    // keeps the callback, and `show_help` gets a reference to that copy.
    auto shared = std::make_shared<const HelpDefinition>(std::move(definition));
    screen.set_help(shared->hot_key,
                    [shared](Screen& s, int category) { show_help(s, *shared, category); });
}

void remove_help(Screen& screen) {
    screen.set_help(key::F1, {});
}

} // namespace tarv::kit
