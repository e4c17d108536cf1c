/*
 * Shows catalog entries named by the index one page at a time, either all of them or only those
 * the selection lets through. browse_view opens the index, the catalog and the view window, runs a
 * BrowseView, then restores the status line and closes everything. BrowseView reads records
 * forward in sequence or backward by record number, fetches each entry's page, shows the ones that
 * qualify and waits for a key. While a selection is on, it also polls the keyboard between records
 * so a long search can be stopped. The view_ entry points set the selection before calling
 * browse_view.
 */
#include "workbench/browse_view.hpp"

#include <chrono>
#include <string>

#include "workbench/commands.hpp"
#include "workbench/index_reader.hpp"
#include "workbench/page_printer.hpp"
#include "workbench/prompts.hpp"
#include "workbench/screen_services.hpp"
#include "workbench/workbench_reporter.hpp"

namespace tarv::workbench {

namespace {

constexpr std::uint8_t kViewAttr = 0x1E;

struct StatusText {
    const char* text;
    std::uint8_t attr;
};
// All three status texts are 38 characters wide and are centred by status() at cols/2 - 19, so
// each one fully covers the one before.
constexpr StatusText kKeysLine{"PgDn - Next   PgUp - Prev   ESC - Exit", 0x1F};
constexpr StatusText kSearching{"             SEARCHING...             ", 0x1B};
constexpr StatusText kNotFound{"        *** TEXT NOT FOUND ***        ", 0x1B};

// Keys of the view; "wait for a key" codes (minus the scan code for keys without a character).
enum class ViewKey { None, Escape, Next, Previous, Top, Bottom, Print };

ViewKey view_key(int code) {
    struct Binding {
        int code;
        ViewKey key;
    };
    static constexpr Binding kBindings[] = {
        {27, ViewKey::Escape}, {-0x51, ViewKey::Next},   {-0x49, ViewKey::Previous},
        {'T', ViewKey::Top},   {-0x47, ViewKey::Top},    {-0x84, ViewKey::Top},
        {'B', ViewKey::Bottom}, {-0x4F, ViewKey::Bottom}, {-0x76, ViewKey::Bottom},
        {'P', ViewKey::Print},
    };
    // Lower-case letters are folded, so t, b and p work as T, B and P; negative codes are left
    // alone.
    if (code >= 'a' && code <= 'z')
        code -= 'a' - 'A';
    for (const Binding& b : kBindings) {
        if (b.code == code)
            return b.key;
    }
    return ViewKey::None;
}

// Tabs move to the next multiple of 8. In "ab\tc" the tab adds 6 blanks, so c lands in column 8.
std::string expand_tabs(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c == '\t')
            out.append(8 - out.size() % 8, ' ');
        else
            out.push_back(c);
    }
    return out;
}

class BrowseView {
public:
    explicit BrowseView(Workbench& wb) : wb_(wb), reporter_(wb) {}
    void run();

private:
    enum class Step { Go, Leave };

    void status(const StatusText& text);
    Step poll_keys();
    Step wait_on_page();
    bool jump(ViewKey key);
    // Whether to look at the keyboard before the next record: while a selection searches, a
    // few times a second, so a long search still answers Esc, T and B. A plain browse waits
    // for keys on every page anyway; a key typed ahead is kept for that wait.
    bool time_to_poll();

    Workbench& wb_;
    WorkbenchReporter reporter_;
    long current_ = 1;
    bool forward_ = true;
    long last_shown_ = 0;
    std::chrono::steady_clock::time_point last_poll_{};
};

void BrowseView::status(const StatusText& text) {
    if (kit::Window* w = wb_.screen.window(wb_.background))
        w->put(wb_.rows - 1, wb_.cols / 2 - 19, text.text, text.attr);
}

// Returns true at most once every 20 ms and restarts the interval each time it does. A plain
// browse never polls.
bool BrowseView::time_to_poll() {
    if (!wb_.selection.on)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_poll_ < std::chrono::milliseconds(20))
        return false;
    last_poll_ = now;
    return true;
}

// T/Home/Ctrl-PgUp and B/End/Ctrl-PgDn end a selection and go to the first or last entry.
bool BrowseView::jump(ViewKey key) {
    if (key != ViewKey::Top && key != ViewKey::Bottom)
        return false;
    wb_.selection.on = false;
    status(kKeysLine);
    // forward_ is cleared so the next read fetches current_ by number. Each caller sets current_
    // to suit where it is in the loop.
    forward_ = false;
    return true;
}

BrowseView::Step BrowseView::poll_keys() {
    if (!time_to_poll())
        return Step::Go;
    const int code = key_if_waiting(wb_);
    if (code == 0)
        return Step::Go;
    const ViewKey key = view_key(code);
    if (key == ViewKey::Escape)
        return Step::Leave;
    // No step comes between this and the read, so current_ is set to the target entry itself.
    if (jump(key))
        current_ = key == ViewKey::Top ? 1 : wb_.entry_total;
    return Step::Go;
}

BrowseView::Step BrowseView::wait_on_page() {
    for (;;) {
        const ViewKey key = view_key(wait_key(wb_));
        switch (key) {
        case ViewKey::Escape:
            return Step::Leave;
        case ViewKey::Print:
            // Printing keeps the page on screen and waits for another key; unbound keys are
            // ignored the same way.
            print_page(wb_.page.lines, wb_.settings.port, wb_.critical, reporter_);
            break;
        case ViewKey::None:
            break;
        default:
            // SEARCHING is shown before the move, because finding the next qualifying page may
            // take several records.
            if (wb_.selection.on)
                status(kSearching);
            if (key == ViewKey::Next || key == ViewKey::Previous) {
                forward_ = key == ViewKey::Next;
            } else if (jump(key)) {
                // One step back from here lands on the first or the last entry.
                current_ = key == ViewKey::Top ? 2 : wb_.entry_total + 1;
            }
            return Step::Go;
        }
    }
}

void BrowseView::run() {
    last_poll_ = std::chrono::steady_clock::now();
    status(kKeysLine);
    if (wb_.selection.on)
        status(kSearching);
    const std::string& index_name = wb_.names.index.full_name;
    const CatalogSource source{wb_.catalog, wb_.names.catalog.full_name, wb_.table,
                               static_cast<std::size_t>(wb_.rows - 3)};
    for (;;) {
        if (poll_keys() == Step::Leave)
            return;
        // Forward reads the next record in sequence. Otherwise, which includes after a jump or at
        // an end, record current_ is read by number.
        const int read = forward_ ? read_next_record(wb_.index, index_name, reporter_)
                                  : read_record_number(wb_.index, current_, index_name, reporter_);
        if (read == kRecordReadError)
            return;
        // Any other result means the read went past the first or last entry.
        if (read != kRecordRead) {
            if (last_shown_ == 0) {
                // Nothing has qualified since the view opened.
                if (wb_.selection.on) {
                    status(kNotFound);
                    wait_key(wb_);
                }
                return;
            }
            // Past either end: the last entry shown is shown again.
            current_ = last_shown_;
            forward_ = false;
            continue;
        }
        const int fetched = fetch_page(source, wb_.index, wb_.selection, wb_.page, reporter_);
        if (fetched == kPageReadError)
            return;
        // An entry that does not qualify is skipped by stepping on in the same direction.
        if (fetched == kQualifies) {
            wb_.current_entry = current_;
            show_entry_page(wb_);
            // Once a page is found, the keys line replaces SEARCHING.
            if (wb_.selection.on)
                status(kKeysLine);
            last_shown_ = current_;
            if (wait_on_page() == Step::Leave)
                return;
        }
        current_ += forward_ ? 1 : -1;
    }
}

} // namespace

void show_entry_page(Workbench& wb) {
    wb.screen.clear_window();
    show_current_entry(wb);
    int row = 0;
    for (const std::string& line : wb.page.lines)
        wb.screen.print_at(row++, 0, kViewAttr, expand_tabs(line));
}

void browse_view(Workbench& wb) {
    // Nothing happens until something is loaded. A failed index open returns here with no message
    // of its own. A failed catalog open is reported here, and the index is closed again.
    if (!wb.loaded)
        return;
    WorkbenchReporter reporter(wb);
    if (wb.index.open(wb.names.index.full_name, IndexRecord::Mode::Read, reporter) != 0)
        return;
    if (!wb.catalog.open(wb.names.catalog.full_name)) {
        reporter.file_error(wb.names.catalog.full_name, "open");
        wb.index.close();
        return;
    }
    // The view covers every row between the top line and the status line, with no border.
    const kit::WindowHandle view = wb.screen.open_window(
        {1, 0, wb.rows - 2, wb.cols - 1, kit::border::None, kViewAttr, kViewAttr});
    if (view == 0)
        fatal_error_exit(wb, "Error opening view window.");
    BrowseView(wb).run();
    // The 44-character F1 line starts two columns left of the status texts, so it covers all of
    // them.
    if (kit::Window* w = wb.screen.window(wb.background))
        w->put(wb.rows - 1, wb.cols / 2 - 21, "                F1 - HELP                   ", 0x17);
    wb.screen.close_window(view);
    clear_current_entry(wb);
    wb.index.close();
    wb.catalog.close();
}

void view_browse(Workbench& wb) {
    if (!wb.loaded)
        return;
    // With no selection, every entry qualifies.
    wb.selection.on = false;
    browse_view(wb);
}

void view_search(Workbench& wb) {
    // A nonzero answer from the prompt cancels the search.
    if (!wb.loaded || search_string_prompt(wb) != 0)
        return;
    wb.selection.on = true;
    wb.selection.mode = SelectionMode::Matching;
    browse_view(wb);
    wb.selection.clear_command();
}

namespace {

void view_by_date(Workbench& wb) {
    // A cancelled date prompt also clears the newer and older flags that the caller set.
    if (date_prompt(wb) != 0) {
        wb.selection.newer = wb.selection.older = false;
        return;
    }
    wb.selection.on = true;
    browse_view(wb);
    wb.selection.clear_command();
}

} // namespace

void view_newer(Workbench& wb) {
    if (!wb.loaded)
        return;
    // When older is already set, newer is left as it was; view_older, by contrast, sets older
    // unconditionally.
    if (!wb.selection.older)
        wb.selection.newer = true;
    view_by_date(wb);
}

void view_older(Workbench& wb) {
    if (!wb.loaded)
        return;
    wb.selection.older = true;
    view_by_date(wb);
}

} // namespace tarv::workbench
