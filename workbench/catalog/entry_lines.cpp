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
    return offset >= 0 && catalog_.seek(static_cast<std::uint64_t>(offset));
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
