/*
 * Holds one entry's rows for scrolling in the view window. take() gathers the rows, reading the
 * whole entry again when the page is full, and finds the search hits in them. scroll_down() and
 * scroll_up() move the first shown row, and draw() paints the rows that fit. Tabs are expanded in
 * each drawn row, and each hit's columns are mapped through that expansion so that its highlight
 * lands on the shown characters.
 */
#include "workbench/views/shown_entry.hpp"

#include <algorithm>
#include <string>

#include "kit/attributes.hpp"
#include "workbench/session/status_line.hpp"
#include "workbench/views/entry_page_view.hpp"

namespace tarv::workbench {

namespace {

// A row as the window shows it, tabs expanded, and where each of its characters went.
struct ExpandedRow {
    std::string text;
    std::vector<std::size_t> col_of; // per character of the row, and one past its end
};

// Tab stops fall every 8 columns: for "a\tb", 'a' lands at 0, the tab pads 7 blanks to reach 8,
// and 'b' lands at 8, giving col_of {0,1,8,9}.
ExpandedRow expand_row(const std::string& row) {
    ExpandedRow out;
    out.col_of.reserve(row.size() + 1);
    for (const char c : row) {
        out.col_of.push_back(out.text.size());
        if (c == '\t')
            out.text.append(8 - out.text.size() % 8, ' ');
        else
            out.text.push_back(c);
    }
    out.col_of.push_back(out.text.size());
    return out;
}

// The window column of a row's column; past the row's text, the blanks it lost count on.
int window_col(const ExpandedRow& row, std::size_t col) {
    const std::size_t last = row.col_of.size() - 1;
    // Example: for "a\tb", last is 3, so column 5 maps to 9 + 2 = 11.
    return static_cast<int>(col <= last ? row.col_of[col] : row.col_of[last] + (col - last));
}

} // namespace

std::string_view shown_hits_of(const Selection& selection) {
    // Only a matching search with no date limit has hits to show.
    if (!selection.on || selection.date_limit != 0 || selection.mode != SelectionMode::Matching)
        return {};
    return selection.search;
}

void ShownEntry::take(const EntryPage& page, const CatalogSource& source, std::int64_t offset,
                      std::string_view search, Reporter& reporter) {
    top_ = 0;
    bool whole = false;
    // A page with fewer rows than page_rows already holds the whole entry; a full one may be cut
    // short.
    if (page.lines.size() >= source.page_rows) {
        const CatalogSource entry{source.catalog, source.catalog_name, source.table,
                                  kWholeEntryRows};
        IndexRecord at;
        at.offset = offset;
        // An empty Selection lets the reread qualify on any criteria; any other outcome keeps the
        // page rows below.
        whole = fetch_page(entry, at, Selection{}, entry_, reporter) == PageFetch::Qualifies;
    }
    if (!whole) {
        entry_.lines = page.lines;
        entry_.continued = page.continued;
    }
    // Hits are found in whichever rows were kept, so their row numbers index entry_.lines.
    hits_ = find_hits(entry_.lines, entry_.continued, search);
}

std::size_t ShownEntry::last_top(const Frame& frame) const {
    const std::size_t window = page_rows(frame);
    // Example: 30 rows in a 20-row window give a last top of 10; an entry that fits gives 0.
    return entry_.lines.size() > window ? entry_.lines.size() - window : 0;
}

bool ShownEntry::scroll_down(const Frame& frame) {
    if (top_ >= last_top(frame))
        return false;
    ++top_;
    return true;
}

bool ShownEntry::scroll_up() {
    if (top_ == 0)
        return false;
    --top_;
    return true;
}

void ShownEntry::draw(Frame& frame, long number) {
    kit::Screen& screen = frame.screen;
    // A redraw after a resize may come while a dialog is in front of the view.
    kit::Window* view = screen.window(frame.view_window);
    if (view == nullptr)
        view = screen.active_window();
    if (view == nullptr)
        return;
    top_ = std::min(top_, last_top(frame)); // a window grown by a resize shows more
    view->clear();
    StatusLine(frame).show_current_entry(number);
    const std::size_t end = std::min(entry_.lines.size(), top_ + page_rows(frame));
    // lower_bound needs hits_ ordered by row, so the first hit at or below top_ is found.
    auto hit = std::lower_bound(hits_.begin(), hits_.end(), top_,
                                [](const HitSpan& h, std::size_t row) { return h.row < row; });
    for (std::size_t r = top_; r < end; ++r) {
        const int row = static_cast<int>(r - top_);
        const ExpandedRow shown = expand_row(entry_.lines[r]);
        view->put(row, 0, shown.text, kit::attribute::EntryView);
        // The iterator carries over from row to row, so each hit is visited once.
        for (; hit != hits_.end() && hit->row == r; ++hit) {
            const int from = window_col(shown, hit->begin);
            view->put_attr(row, from, window_col(shown, hit->end) - from,
                           kit::attribute::SearchHit);
        }
    }
    // The mark goes on the row just below the shown ones, right-aligned.
    if (end < entry_.lines.size()) {
        view->put(static_cast<int>(page_rows(frame)),
                  view->inside_cols() - static_cast<int>(kMoreMark.size()), kMoreMark,
                  kit::attribute::EntryView);
    }
}

} // namespace tarv::workbench
