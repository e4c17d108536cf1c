#include "workbench/catalog/entry_lines.hpp"

#include <algorithm>

#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"

namespace tarv::workbench {

namespace {

// The header lines and the line after them, which the scan never takes for an entry's start.
constexpr long kLinesNeverFirst = 3;

// How far behind the reader's position an entry may start and still count as one just read past
// (the page of an entry looked at before it is copied): about a screen of long lines.
constexpr std::uint64_t kJustReadPast = std::uint64_t{64} * 1024;
// Entries started at rising offsets this many times in a row: a run through the catalog in its
// order (entries in an index reordered by a Sort rise so far in a row about once in 40,000).
constexpr int kRisingRun = 8;

} // namespace

bool EntryLines::start(std::int64_t offset) {
    count_ = 0;
    ended_ = false;
    if (offset < 0)
        return false;
    rising_ = offset > last_start_ ? std::min(rising_ + 1, kRisingRun) : 0;
    last_start_ = offset;
    const auto at = static_cast<std::uint64_t>(offset);
    // In a run through the catalog in its order, an entry the reader has just read past but no
    // longer holds (its buffer refilled while the entry was looked at) is read again as a reader
    // that reads on reads: in whole blocks. A plain seek would start with a small read, and such
    // a run would meet that at every refill, never getting back to whole blocks. Elsewhere (an
    // index in another order) the small read is what an entry needs. The lines are the same
    // either way.
    const std::uint64_t here = catalog_.tell();
    if (rising_ >= kRisingRun && !catalog_.holds(at) && at <= here && here - at <= kJustReadPast)
        return catalog_.start_at(at);
    return catalog_.seek(at);
}

std::string_view EntryLines::skim() {
    const EntryMarker& first = table_.markers[0];
    // Only a first marker at a column tells a line that cannot begin an entry at a glance.
    if (ended_ || count_ < kLinesNeverFirst || first.position < 1 || first.position == kAnywhere ||
        first.text.empty()) {
        return {};
    }
    return catalog_.pass_lines_without(
        first.text.front(), static_cast<std::size_t>(first.position) - 1, kCatalogLineMax);
}

EntryLine EntryLines::next(platform::TextLine& line) {
    if (ended_)
        return EntryLine::End;
    const platform::ReadStatus status = catalog_.read_line(line, kCatalogLineMax);
    if (status == platform::ReadStatus::Error)
        return EntryLine::ReadError;
    if (status == platform::ReadStatus::End ||
        (count_ >= kLinesNeverFirst && begins_entry(table_, line))) {
        ended_ = true;
        return EntryLine::End;
    }
    ++count_;
    return EntryLine::Line;
}

} // namespace tarv::workbench
