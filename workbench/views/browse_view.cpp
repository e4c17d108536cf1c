#include "workbench/views/browse_view.hpp"

#include <chrono>
#include <string>

#include "kit/attributes.hpp"
#include "kit/key_input.hpp"
#include "workbench/catalog/catalog_state.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/entry_qualifier.hpp"
#include "workbench/catalog/entry_window.hpp"
#include "workbench/catalog/index_reader.hpp"
#include "workbench/catalog/page_printer.hpp"
#include "workbench/dialogs/prompts.hpp"
#include "workbench/session/screen_services.hpp"
#include "workbench/session/status_line.hpp"
#include "workbench/session/workbench_reporter.hpp"
#include "workbench/views/entry_page_view.hpp"
#include "workbench/views/shown_entry.hpp"

namespace tarv::workbench {

namespace {

struct StatusText {
    const char* text;
    std::uint8_t attr;
};
constexpr StatusText kKeysLine{"PgDn - Next   PgUp - Prev   ESC - Exit",
                               kit::attribute::StatusKeys};
constexpr StatusText kSearching{"             SEARCHING...             ",
                                kit::attribute::StatusNote};
constexpr StatusText kNotFound{"        *** TEXT NOT FOUND ***        ",
                               kit::attribute::StatusNote};
// PgDn found no entry after the one on screen; the keys line comes back at the next key.
constexpr StatusText kNoMore{"           No more entries            ", kit::attribute::StatusNote};

enum class ViewKey { None, Escape, Next, Previous, Top, Bottom, Print, RowDown, RowUp };

// Keys with a character are known by it (letters in either case); the others by their scan
// code.
struct CharBinding {
    char letter;
    ViewKey key;
};
constexpr CharBinding kCharBindings[] = {
    {static_cast<char>(kit::key_char(kit::key::Esc)), ViewKey::Escape},
    {'T', ViewKey::Top},
    {'B', ViewKey::Bottom},
    {'P', ViewKey::Print},
};

struct ScanBinding {
    kit::Key key;
    ViewKey view_key;
};
constexpr ScanBinding kScanBindings[] = {
    {kit::key::PgDn, ViewKey::Next},    {kit::key::PgUp, ViewKey::Previous},
    {kit::key::Home, ViewKey::Top},     {kit::key::CtrlPgUp, ViewKey::Top},
    {kit::key::End, ViewKey::Bottom},   {kit::key::CtrlPgDn, ViewKey::Bottom},
    {kit::key::Down, ViewKey::RowDown}, {kit::key::Up, ViewKey::RowUp},
};

ViewKey view_key(kit::Key key) {
    if (const char letter = kit::key_letter(key); letter != 0) {
        for (const CharBinding& b : kCharBindings) {
            if (b.letter == letter)
                return b.key;
        }
        return ViewKey::None;
    }
    for (const ScanBinding& b : kScanBindings) {
        if (kit::key_scan(b.key) == kit::key_scan(key))
            return b.view_key;
    }
    return ViewKey::None;
}

class BrowseView {
public:
    BrowseView(const ViewContext& view, platform::TextReader& catalog, Selection selection)
        : view_(view), frame_(view.frame), catalog_(catalog), status_(view.frame),
          reporter_(view.frame, nullptr), selection_(std::move(selection)) {}
    void run(IndexFile& index);
    // After a resize: the entry last shown, read again for the new page size.
    void redraw();

private:
    enum class Step { Go, Leave };

    void status(const StatusText& text);
    Step poll_keys();
    Step wait_on_page();
    // The entry just read, shown from its first row.
    void show_entry();
    bool jump(ViewKey key);
    // Whether to look at the keyboard before the next record: while a selection searches, a
    // few times a second, so a long search still answers Esc, T and B. A plain browse waits
    // for keys on every page anyway; a key typed ahead is kept for that wait.
    bool time_to_poll();
    // Where pages come from; as many lines as the view window holds now.
    CatalogSource source() const;
    // The entries a search reads ahead are tested on the threads that read them, with pages
    // as long as the window's now (set again when a resize changed them).
    void test_ahead(EntryWindow& ahead);

    const ViewContext& view_;
    Frame& frame_;
    platform::TextReader& catalog_;
    StatusLine status_;
    WorkbenchReporter reporter_;
    Selection selection_;
    IndexRecord record_; // the record last read
    EntryPage page_;
    ShownEntry shown_; // the entry on screen, whole, for scrolling
    long current_ = 1;
    bool forward_ = true;
    long last_shown_ = 0;
    bool past_end_ = false;       // a move forward found no entry after the one last shown
    bool note_shown_ = false;     // "No more entries" stands on the status line
    std::size_t tested_rows_ = 0; // the page rows of the test set on the window (0: none)
    std::chrono::steady_clock::time_point last_poll_{};
};

void BrowseView::status(const StatusText& text) {
    status_.show_at(frame_.cols / 2 - 19, text.text, text.attr);
}

CatalogSource BrowseView::source() const {
    return {catalog_, view_.names.catalog.full_name, view_.catalog.table, page_rows(frame_)};
}

void BrowseView::redraw() {
    if (last_shown_ == 0)
        return; // nothing shown yet: the window is blank at any size
    shown_.draw(frame_, last_shown_);
}

void BrowseView::test_ahead(EntryWindow& ahead) {
    const std::size_t rows = source().page_rows;
    if (rows == tested_rows_)
        return;
    ahead.set_test(entry_test(view_.names.catalog.full_name, view_.catalog.table, rows, selection_),
                   true);
    tested_rows_ = rows;
}

bool BrowseView::time_to_poll() {
    if (!selection_.on)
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
    selection_.on = false;
    status(kKeysLine);
    forward_ = false;
    return true;
}

BrowseView::Step BrowseView::poll_keys() {
    if (!time_to_poll())
        return Step::Go;
    const kit::Key waiting = kit::key_waiting(frame_.screen);
    if (waiting == kit::key::None)
        return Step::Go;
    const ViewKey key = view_key(waiting);
    if (key == ViewKey::Escape)
        return Step::Leave;
    if (jump(key))
        current_ = key == ViewKey::Top ? 1 : view_.catalog.entry_total;
    return Step::Go;
}

BrowseView::Step BrowseView::wait_on_page() {
    for (;;) {
        const ViewKey key = view_key(kit::wait_key_value(frame_.screen));
        if (note_shown_) {
            status(kKeysLine);
            note_shown_ = false;
        }
        switch (key) {
        case ViewKey::Escape:
            return Step::Leave;
        case ViewKey::Print:
            print_page(page_.lines, view_.settings.port, view_.critical, reporter_);
            break;
        case ViewKey::RowDown:
            if (shown_.scroll_down(frame_))
                shown_.draw(frame_, current_);
            break;
        case ViewKey::RowUp:
            if (shown_.scroll_up())
                shown_.draw(frame_, current_);
            break;
        case ViewKey::None:
            break;
        default:
            if (selection_.on)
                status(kSearching);
            if (key == ViewKey::Next || key == ViewKey::Previous) {
                forward_ = key == ViewKey::Next;
            } else if (jump(key)) {
                // One step back from here lands on the first or the last entry.
                current_ = key == ViewKey::Top ? 2 : view_.catalog.entry_total + 1;
            }
            return Step::Go;
        }
    }
}

void BrowseView::show_entry() {
    shown_.take(page_, source(), record_.offset, shown_hits_of(selection_), reporter_);
    shown_.draw(frame_, current_);
    if (selection_.on)
        status(kKeysLine);
    if (past_end_) {
        status(kNoMore);
        note_shown_ = true;
        past_end_ = false;
    }
    last_shown_ = current_;
}

void BrowseView::run(IndexFile& index) {
    last_poll_ = std::chrono::steady_clock::now();
    status(kKeysLine);
    if (selection_.on)
        status(kSearching);
    const std::string& index_name = view_.names.index.full_name;
    // A search reads on through the index a window at a time, the entries read ahead in the
    // catalog's order; any other read (a step back, a jump, a date test, the read after a page
    // was shown) takes the index, and the catalog, as they stand then.
    EntryWindow ahead(index, catalog_);
    for (;;) {
        if (poll_keys() == Step::Leave)
            return;
        const bool searching = forward_ && selection_.on && selection_.date_limit == 0;
        if (!searching && !ahead.drop()) {
            reporter_.file_error(index_name, FileVerb::Read);
            return;
        }
        RecordRead read = RecordRead::End;
        if (searching) {
            test_ahead(ahead);
            read = read_next_record(ahead, index_name, reporter_);
            if (read == RecordRead::Read)
                record_ = ahead.record();
        } else {
            read = forward_ ? read_next_record(index, record_, index_name, reporter_)
                            : read_record_number(index, record_, current_, index_name, reporter_);
        }
        if (read == RecordRead::ReadError)
            return;
        if (read != RecordRead::Read) {
            if (last_shown_ == 0) {
                // Nothing has qualified since the view opened.
                if (selection_.on) {
                    status(kNotFound);
                    kit::wait_key_value(frame_.screen);
                }
                return;
            }
            // Past either end: the last entry shown is shown again.
            past_end_ = forward_;
            current_ = last_shown_;
            forward_ = false;
            continue;
        }
        // An entry the reader thread found not to qualify is passed over unread.
        const PageFetch fetched = searching && ahead.verdict() == EntryVerdict::DoesNotQualify
                                      ? PageFetch::DoesNotQualify
                                      : fetch_page(source(), record_, selection_, page_, reporter_);
        if (fetched == PageFetch::ReadError)
            return;
        if (fetched == PageFetch::Qualifies) {
            if (!ahead.drop()) {
                reporter_.file_error(index_name, FileVerb::Read);
                return;
            }
            show_entry();
            if (wait_on_page() == Step::Leave)
                return;
        }
        current_ += forward_ ? 1 : -1;
    }
}

} // namespace

void browse_view(const ViewContext& view, Selection selection) {
    Frame& frame = view.frame;
    WorkbenchReporter reporter(frame, nullptr);
    IndexFile index;
    if (index.open(view.names.index.full_name, IndexFile::Mode::Read, reporter) !=
        IndexOpen::Opened)
        return;
    platform::TextReader catalog;
    if (!open_indexed_catalog(catalog, view.names.catalog.full_name, view.catalog.identity,
                              reporter))
        return;
    kit::OwnedWindow window = open_view_window(frame);
    {
        BrowseView browse(view, catalog, std::move(selection));
        const ViewRegistration registered(frame, window.handle(), [&browse] { browse.redraw(); });
        browse.run(index);
    }
    restore_help_text(frame);
    window.close();
    StatusLine(frame).clear_current_entry();
}

} // namespace tarv::workbench
