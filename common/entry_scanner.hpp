#pragma once
// The scan's state machine: seeking an entry's first line, holding it, holding the second.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/cell_bits.hpp"
#include "common/entry_recognition.hpp"
#include "common/template_table.hpp"
#include "common/text.hpp"
#include "platform/text_stream.hpp"

namespace tarv {

// Header lines are kept up to this many characters.
inline constexpr std::size_t kHeaderLineMax = 80;
// Bytes that may be read from any character of a held header line on, whatever the line's
// length: short cells are copied in one move of this size.
inline constexpr std::size_t kHeaderReadAhead = kCellLoad;
static_assert(kHeaderLineMax <= platform::kLineReadAhead, "a header line is copied whole");
// Catalog lines are read this many characters at a time.
inline constexpr std::size_t kCatalogLineMax = 99;

class EntryScanner {
public:
    explicit EntryScanner(const TemplateTable& table) : table_(table) {}

    // Feeds one cleaned line and the byte offset it starts at; `continues` when it is a later
    // piece of a longer line, which never begins an entry. True when it completed an entry (the
    // line after the entry's second header line, which is not examined otherwise); the entry's
    // header lines and offset are then readable below.
    bool feed(std::string_view line, std::uint64_t position, bool continues = false) {
        return feed_line<Copy::Exact>(line, position, continues);
    }
    // The same for a line as the reader cut it (whose bytes may be read ahead of, see
    // platform::kLineReadAhead: a header line is kept by a copy of fixed length).
    bool feed(const platform::TextLine& line) {
        return feed_line<Copy::Ahead>(clean_line(line.text), line.start, line.continues);
    }
    // At the end of the catalog: true when an entry was in progress; it is complete now (with an
    // empty second line when the catalog ended after its first).
    bool finish();
    void reset() { state_ = State::Seeking; }

    // What a line needs to be looked at while the scanner seeks an entry: a character at a
    // 0-based column (from a first marker that stands at a column). Nothing when any line may
    // matter.
    struct LineMark {
        char c;
        std::size_t column;
    };
    std::optional<LineMark> wanted_mark() const;

    // The header lines: kHeaderReadAhead bytes may be read from any of their characters on.
    std::string_view line1() const { return line1_.text(); }
    std::string_view line2() const { return line2_.text(); }
    std::uint64_t entry_offset() const { return offset_; }

private:
    enum class State { Seeking, FirstHeld, SecondHeld };
    enum class Copy { Exact, Ahead };

    template <Copy how>
    bool feed_line(std::string_view line, std::uint64_t position, bool continues);
    // A line that may be copied ahead may be looked at ahead as well.
    template <Copy how>
    static constexpr LineBytes kLineBytes =
        how == Copy::Ahead ? LineBytes::ReadAhead : LineBytes::Exact;

    // A header line, copied: the reader's buffer moves on before the entry is complete.
    class HeldLine {
    public:
        void assign(std::string_view line);
        // The same from a line that kHeaderLineMax bytes may be read from.
        void assign_ahead(std::string_view line) {
            std::memcpy(chars_.data(), line.data(), kHeaderLineMax);
            size_ = std::min(line.size(), kHeaderLineMax);
        }
        void clear() { size_ = 0; }
        std::string_view text() const { return {chars_.data(), size_}; }

    private:
        std::array<char, kHeaderLineMax + kHeaderReadAhead> chars_{};
        std::size_t size_ = 0;
    };

    const TemplateTable& table_;
    State state_ = State::Seeking;
    HeldLine line1_;
    HeldLine line2_;
    std::uint64_t offset_ = 0;
};

inline std::optional<EntryScanner::LineMark> EntryScanner::wanted_mark() const {
    const EntryMarker& first = table_.markers[0];
    if (state_ != State::Seeking || first.position < 1 || first.position == kAnywhere ||
        first.text.empty()) {
        return std::nullopt;
    }
    return LineMark{first.text.front(), static_cast<std::size_t>(first.position) - 1};
}

// Whether a line as the reader cut it begins an entry. A piece that continues a longer line
// never does, whatever it holds: a mark that the 99-character cut brings to a piece's start is
// no entry's start.
inline bool begins_entry(const TemplateTable& table, const platform::TextLine& line) {
    return !line.continues && is_entry_first_line(table, clean_line(line.text));
}

// Inline: every line of a catalog scan comes through here.
template <EntryScanner::Copy how>
bool EntryScanner::feed_line(std::string_view line, std::uint64_t position, bool continues) {
    const auto keep = [line](HeldLine& held) {
        if constexpr (how == Copy::Ahead)
            held.assign_ahead(line);
        else
            held.assign(line);
    };
    switch (state_) {
    case State::Seeking:
        if (!continues && is_entry_first_line(table_, line, kLineBytes<how>)) {
            keep(line1_);
            line2_.clear();
            offset_ = position;
            state_ = State::FirstHeld;
        }
        return false;
    case State::FirstHeld:
        keep(line2_);
        state_ = State::SecondHeld;
        return false;
    case State::SecondHeld:
        // This line only closes the entry's header; it is not looked at otherwise.
        state_ = State::Seeking;
        return true;
    }
    return false;
}

// Reads the next line of a catalog scan: while the scanner seeks an entry, the lines it would
// pass over are passed over in the reader.
inline platform::ReadStatus read_scanned_line(platform::TextReader& catalog,
                                              const EntryScanner& scanner,
                                              platform::TextLine& line) {
    if (const auto mark = scanner.wanted_mark())
        catalog.pass_lines_without(mark->c, mark->column, kCatalogLineMax);
    return catalog.read_line(line, kCatalogLineMax);
}

} // namespace tarv
