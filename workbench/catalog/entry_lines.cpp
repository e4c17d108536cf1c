#include "workbench/catalog/entry_lines.hpp"

#include "common/entry_recognition.hpp"
#include "common/entry_scanner.hpp"
#include "common/text.hpp"

namespace tarv::workbench {

namespace {

// The header lines and the line after them, which the scan never takes for an entry's start.
constexpr long kLinesNeverFirst = 3;

} // namespace

bool EntryLines::start(std::int64_t offset) {
    count_ = 0;
    ended_ = false;
    if (offset < 0)
        return false;
    return catalog_.seek(static_cast<std::uint64_t>(offset));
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
