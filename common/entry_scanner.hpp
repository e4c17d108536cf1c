#pragma once
// The scan's state machine: seeking an entry's first line, holding it, holding the second.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/template_table.hpp"

namespace tarv {

// Header lines are kept up to this many characters.
inline constexpr std::size_t kHeaderLineMax = 80;
// Catalog lines are read this many characters at a time.
inline constexpr std::size_t kCatalogLineMax = 99;

class EntryScanner {
public:
    explicit EntryScanner(const TemplateTable& table) : table_(table) {}

    // Feeds one cleaned line and the byte offset it starts at. True when it completed an entry
    // (the line after the entry's second header line, which is not examined otherwise); the
    // entry's header lines and offset are then readable below.
    bool feed(std::string_view line, std::uint64_t position);
    // At the end of the catalog: true when an entry was in progress; it is complete now (with an
    // empty second line when the catalog ended after its first).
    bool finish();
    void reset() { state_ = State::Seeking; }

    std::string_view line1() const { return line1_; }
    std::string_view line2() const { return line2_; }
    std::uint64_t entry_offset() const { return offset_; }

private:
    enum class State { Seeking, FirstHeld, SecondHeld };

    const TemplateTable& table_;
    State state_ = State::Seeking;
    std::string line1_;
    std::string line2_;
    std::uint64_t offset_ = 0;
};

} // namespace tarv
