#include "common/entry_recognition.hpp"

#include <cstring>

#include "common/text_search.hpp"

namespace tarv {

namespace {

bool holds_at(std::string_view line, std::string_view text, std::size_t at) {
    // Most lines fail on the first character: no call for those.
    return at <= line.size() && text.size() <= line.size() - at &&
           (text.empty() || line[at] == text.front()) &&
           std::memcmp(line.data() + at, text.data(), text.size()) == 0;
}

// The first marker is compared at its column; the second only at column 1 (its column merely
// says that the slot is in use). Either may stand anywhere instead.
bool marker_matches(const EntryMarker& marker, std::string_view line, bool second) {
    if (marker.position == 0)
        return false;
    if (marker.position == kAnywhere)
        return find_text(line, marker.text) != std::string_view::npos;
    if (second)
        return holds_at(line, marker.text, 0);
    if (marker.position < 1)
        return false;
    return holds_at(line, marker.text, static_cast<std::size_t>(marker.position) - 1);
}

} // namespace

bool matches_entry_markers(const TemplateTable& table, std::string_view line) {
    if (!marker_matches(table.markers[0], line, false))
        return false;
    if (table.markers[1].position == 0)
        return true;
    return marker_matches(table.markers[1], line, true);
}

} // namespace tarv
