#include "common/entry_recognition.hpp"

#include <bit>

#include "common/text_search.hpp"
#include "platform/text_stream.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarv {

namespace {

bool holds_at(std::string_view line, std::string_view text, std::size_t at) {
    if (at > line.size() || text.size() > line.size() - at)
        return false;
    // A marker is a few characters, and most lines fail on the first: no call.
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (line[at + k] != text[k])
            return false;
    }
    return true;
}

#if defined(__SSE2__)

constexpr std::size_t kBlock = 16;

// Whether the text stands anywhere in a line that may be read platform::kLineReadAhead bytes
// from its start: the positions whose bytes are the text's first and last are found 16 at a time
// (the blocks may reach past the line's end, into bytes that are read but not counted), and only
// those are compared in full. A header line is found in one block or two.
bool holds_anywhere_ahead(std::string_view line, std::string_view text) {
    if (text.size() < 2 || text.size() > kBlock || line.size() + kBlock > platform::kLineReadAhead)
        return find_text(line, text) != std::string_view::npos;
    if (text.size() > line.size())
        return false;
    const std::size_t last_start = line.size() - text.size();
    const std::size_t tail = text.size() - 1;
    const __m128i first = _mm_set1_epi8(text.front());
    const __m128i last = _mm_set1_epi8(text.back());
    const char* p = line.data();
    for (std::size_t i = 0; i <= last_start; i += kBlock) {
        const __m128i firsts =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), first);
        const __m128i lasts =
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + tail)), last);
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(firsts, lasts)));
        if (last_start - i < kBlock - 1)
            mask &= (2u << (last_start - i)) - 1; // no start behind the last one that fits
        for (; mask != 0; mask &= mask - 1) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(mask));
            std::size_t k = 1;
            while (k < tail && p[at + k] == text[k])
                ++k;
            if (k >= tail)
                return true;
        }
    }
    return false;
}

#else

bool holds_anywhere_ahead(std::string_view line, std::string_view text) {
    return find_text(line, text) != std::string_view::npos;
}

#endif

// The first marker is compared at its column; the second only at column 1 (its column merely
// says that the slot is in use). Either may stand anywhere instead.
bool marker_matches(const EntryMarker& marker, std::string_view line, bool second,
                    LineBytes bytes) {
    if (marker.position == 0)
        return false;
    if (marker.position == kAnywhere) {
        return bytes == LineBytes::ReadAhead
                   ? holds_anywhere_ahead(line, marker.text)
                   : find_text(line, marker.text) != std::string_view::npos;
    }
    if (second)
        return holds_at(line, marker.text, 0);
    if (marker.position < 1)
        return false;
    return holds_at(line, marker.text, static_cast<std::size_t>(marker.position) - 1);
}

} // namespace

bool matches_entry_markers(const TemplateTable& table, std::string_view line, LineBytes bytes) {
    if (!marker_matches(table.markers[0], line, false, bytes))
        return false;
    if (table.markers[1].position == 0)
        return true;
    return marker_matches(table.markers[1], line, true, bytes);
}

} // namespace tarv
