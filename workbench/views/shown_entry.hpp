#pragma once
// An entry as the view window shows it: the whole entry, not only its page, so that Down and Up
// can scroll through an entry longer than the window a row at a time. The window shows as many
// rows as a page holds, from a first row on; its last row (which a page leaves free) carries a
// "-- more --" mark at the right while rows follow below. The text a search string matched is
// shown in the search-hit attribute.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/reporter.hpp"
#include "workbench/catalog/entry_page.hpp"
#include "workbench/catalog/search_hits.hpp"
#include "workbench/session/session.hpp"

namespace tarv::workbench {

// The rows of one entry read for scrolling: a bound on the memory one entry may take (rows are
// at most 99 characters). Rows beyond it are not shown.
inline constexpr std::size_t kWholeEntryRows = 10000;

// The mark on the window's last row while the entry goes on below.
inline constexpr std::string_view kMoreMark = "-- more --";

// The search string whose hits a selection shows: a search for entries holding it; none for a
// date, a non-matching search or no selection.
std::string_view shown_hits_of(const Selection& selection);

class ShownEntry {
public:
    // The fetched page to show from its first row. A full page may not be the whole entry: the
    // entry is then read again from its offset, up to kWholeEntryRows rows. A read error there
    // is reported and the page alone is shown.
    void take(const EntryPage& page, const CatalogSource& source, std::int64_t offset,
              std::string_view search, Reporter& reporter);
    // One row further down or up; false (nothing moves) at the entry's end or start.
    bool scroll_down(const Frame& frame);
    bool scroll_up();
    // Clears the view window, shows "Entry n" on the menu bar and the rows that fit, cut at the
    // window's edge (tabs expanded).
    void draw(Frame& frame, long number);

    std::size_t top() const { return top_; }
    std::size_t rows() const { return entry_.lines.size(); }

private:
    std::size_t last_top(const Frame& frame) const;

    EntryPage entry_;
    std::vector<HitSpan> hits_;
    std::size_t top_ = 0;
};

} // namespace tarv::workbench
