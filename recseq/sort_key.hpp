#pragma once
// Sort keys: a column range of a record compared ascending or descending.

#include <cstdint>
#include <string_view>
#include <vector>

#include "recseq/outcome.hpp"

namespace tarv::recseq {

inline constexpr std::size_t kMaxKeys = 4;

struct SortKey {
    std::uint32_t offset = 0; // start position - 1
    std::uint32_t length = 0; // end - start + 1
    bool descending = false;

    bool operator==(const SortKey&) const = default;
};

// One key text ("n1-n2", "n1-n2A", "n1-n2D", upper-cased) for records in slots of `slot_size`.
// A key outside 1..slot_size or with start after end stops the program with the usage text.
Result<SortKey> parse_key_text(std::string_view text, int slot_size);

// The key table from the first four key texts, in order; further texts are ignored.
Result<std::vector<SortKey>> build_key_table(const std::vector<std::string>& texts, int slot_size);

} // namespace tarv::recseq
