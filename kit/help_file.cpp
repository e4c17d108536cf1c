/*
 * Reads the help file format: it decodes little-endian index records, walks the index to find
 * where a category's text starts (by number or by name), and reads one page of text as line
 * pieces. Every read goes through `read_piece` or `read_at` at `position_`. Each search and each
 * page read sets `position_` before reading, so calls can come in any order on an open file. Caret
 * codes in shown lines are turned into plain text plus the columns and names of cross-references.
 */
#include "kit/help_file.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace tarv::kit {
namespace {

// `toupper` needs an unsigned char value; casting first keeps bytes above 0x7F from turning
// negative.
char upper(char ch) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
}

// Case-insensitive, so "*p" and "*P" both match; a line shorter than two characters is never a
// marker.
bool begins_with_marker(std::string_view line, char letter) {
    return line.size() >= 2 && line[0] == '*' && upper(line[1]) == letter;
}

// Names of different lengths never match; equal lengths compare character by character without
// regard to case.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

// The line without its line end (LF, and a CR before it or left at the end of a piece).
std::string_view without_line_end(std::string_view line) {
    // LF is removed first, then a CR. This handles CR LF, LF alone, and a piece that was cut just
    // after its CR.
    if (!line.empty() && line.back() == '\n')
        line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace

HelpMarker help_marker(std::string_view line) {
    if (begins_with_marker(line, 'P'))
        return HelpMarker::PageEnd;
    if (begins_with_marker(line, 'E'))
        return HelpMarker::CategoryEnd;
    return HelpMarker::Text;
}

// Walks the line once. "^^" always adds one caret to the text, and to the name as well when inside
// a reference. A single caret toggles in and out of a reference: opening records the column as the
// current length of the shown text, and closing stores the reference. Example: "See ^Keys^ now"
// gives the text "See Keys now" and one reference at column 4 named "Keys".
ResolvedLine resolve_carets(std::string_view line) {
    ResolvedLine out;
    bool inside = false;
    LineReference current;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '^' && i + 1 < line.size() && line[i + 1] == '^') {
            out.text += '^';
            if (inside)
                current.name += '^';
            ++i;
            continue;
        }
        if (ch == '^') {
            if (inside) {
                out.references.push_back(current);
            } else {
                current = {static_cast<int>(out.text.size()), {}};
            }
            inside = !inside;
            continue;
        }
        out.text += ch;
        if (inside)
            current.name += ch;
    }
    // A reference left open still counts; its name runs to the end of the line.
    if (inside) {
        out.open_reference = true;
        out.references.push_back(current);
    }
    return out;
}

// Layout: bytes 0-1 hold the number, bytes 2-31 the name, and bytes 32-35 the offset, all
// little-endian. The name stops at its first zero, or after 30 bytes if it has none.
HelpIndexRecord decode_help_record(const unsigned char* bytes) {
    HelpIndexRecord record;
    // Going through int16 sign-extends the number, so bytes FF FF give -1.
    record.number = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    const auto* name = reinterpret_cast<const char*>(bytes + 2);
    record.name.assign(name, std::find(name, name + help_format::kNameField, '\0'));
    const std::uint32_t offset = static_cast<std::uint32_t>(bytes[32]) |
                                 (static_cast<std::uint32_t>(bytes[33]) << 8) |
                                 (static_cast<std::uint32_t>(bytes[34]) << 16) |
                                 (static_cast<std::uint32_t>(bytes[35]) << 24);
    record.offset = static_cast<std::int32_t>(offset);
    return record;
}

bool HelpFile::open(const std::string& path) {
    position_ = 0;
    return file_.open_read(path);
}

// Reads up to min(limit, 128) bytes at `position_` and keeps them only up to and including the
// first LF. `position_` advances by what was kept, so the next call starts on the next line or on
// the rest of a long one. Example: with limit 79, a 100-byte line comes back as a 79-byte piece
// without an LF, then a 21-byte piece.
bool HelpFile::read_piece(std::string& piece, std::size_t limit) {
    std::array<char, 128> buffer{};
    const std::ptrdiff_t got =
        file_.read_at(buffer.data(), std::min(limit, buffer.size()), position_);
    if (got <= 0)
        return false;
    const auto count = static_cast<std::size_t>(got);
    const auto* end = std::find(buffer.data(), buffer.data() + count, '\n');
    const std::size_t length =
        end == buffer.data() + count ? count : static_cast<std::size_t>(end - buffer.data()) + 1;
    piece.assign(buffer.data(), length);
    position_ += length;
    return true;
}

template <typename Match>
std::optional<std::uint32_t> HelpFile::find_record(Match matches) {
    if (!file_.is_open())
        return std::nullopt;
    // Each search rescans from the start. The header is taken as one piece, which leaves
    // `position_` on the first record.
    position_ = 0;
    std::string header;
    if (!read_piece(header, help_format::kHeaderLimit) || !begins_with_marker(header, 'I'))
        return std::nullopt;
    std::array<unsigned char, help_format::kRecordSize> bytes{};
    for (;;) {
        // A short read, meaning the file ends inside the index, ends the search with nothing.
        if (file_.read_at(bytes.data(), bytes.size(), position_) !=
            static_cast<std::ptrdiff_t>(bytes.size()))
            return std::nullopt;
        position_ += bytes.size();
        const HelpIndexRecord record = decode_help_record(bytes.data());
        if (record.offset == help_format::kEndOfIndex)
            return std::nullopt;
        // An offset before the start of the file cannot be read: such a record never matches.
        if (record.offset >= 0 && matches(record))
            return static_cast<std::uint32_t>(record.offset);
    }
}

std::optional<std::uint32_t> HelpFile::find(int number) {
    return find_record([number](const HelpIndexRecord& r) { return r.number == number; });
}

std::optional<std::uint32_t> HelpFile::find(std::string_view name) {
    return find_record([name](const HelpIndexRecord& r) { return same_name(r.name, name); });
}

// Works in two passes. The first counts "*P" lines from `start` until `wanted` pages are skipped,
// and remembers where the last page it reached begins. It stops early at "*E" or at the end of the
// file, so `page.number` can be less than `wanted`. The second pass rereads from that page's start
// and collects lines until any marker.
HelpPage HelpFile::read_page(std::uint32_t start, int wanted) {
    HelpPage page;
    std::string piece;
    std::uint64_t page_start = start;
    position_ = start;
    while (page.number < wanted && read_piece(piece, help_format::kLineLimit)) {
        const HelpMarker marker = help_marker(piece);
        if (marker == HelpMarker::CategoryEnd)
            break;
        if (marker == HelpMarker::PageEnd) {
            ++page.number;
            page_start = position_;
        }
    }
    position_ = page_start;
    while (read_piece(piece, help_format::kLineLimit)) {
        const HelpMarker marker = help_marker(piece);
        if (marker != HelpMarker::Text) {
            // A "*P" ends the page with more to come; only "*E" marks it as the last page.
            page.last = marker == HelpMarker::CategoryEnd;
            return page;
        }
        ResolvedLine line = resolve_carets(without_line_end(piece));
        // The index this line is about to get, so each reference records its row on the page.
        const int row = static_cast<int>(page.lines.size());
        for (auto& ref : line.references)
            page.references.push_back({row, ref.col, std::move(ref.name)});
        page.lines.push_back(std::move(line.text));
    }
    // Reaching the end of the file also ends the category.
    page.last = true;
    return page;
}

} // namespace tarv::kit
