/*
 * Parses key texts such as "3-10D" into a zero-based offset, a length and a direction, stopping
 * with the usage text on a range that does not fit the slot.
 */
#include "recseq/sort_key.hpp"

#include <string>

#include "recseq/command_line.hpp"
#include "recseq/usage.hpp"

namespace tarv::recseq {

Result<SortKey> parse_key_text(std::string_view text, int slot_size) {
    SortKey key;
    // A trailing A or D sets the direction and is removed before the range is read; without one
    // the key ascends.
    if (!text.empty() && (text.back() == 'A' || text.back() == 'D')) {
        key.descending = text.back() == 'D';
        text.remove_suffix(1);
    }
    // A number that is missing on either side of the "-" reads as 0, which no key accepts.
    const std::size_t dash = text.find('-');
    const std::uint64_t start = leading_number(text.substr(0, dash)).value_or(0);
    const std::uint64_t end =
        dash == std::string_view::npos ? 0 : leading_number(text.substr(dash + 1)).value_or(0);

    // start of at least 1 and end within slot_size keep offset plus length inside the slot, so the
    // 32-bit casts below cannot lose bits.
    if (start < 1 || start > end || end > static_cast<std::uint64_t>(slot_size)) {
        return Stop{kExitCommandLine,
                    "Invlaid start/end " + std::to_string(start) + "-" + std::to_string(end) +
                        " - record size = " + std::to_string(slot_size) + "\n" + usage_text()};
    }
    // E.g. "3-10D" with slot_size 80 gives start 3, end 10, so offset 2, length 8, descending;
    // "9-4" or "3-90" stop.
    key.offset = static_cast<std::uint32_t>(start - 1);
    key.length = static_cast<std::uint32_t>(end - start + 1);
    return key;
}

Result<std::vector<SortKey>> build_key_table(const std::vector<std::string>& texts, int slot_size) {
    std::vector<SortKey> keys;
    // Texts past the fourth are never parsed, so an error in them is never reported.
    for (std::size_t i = 0; i < texts.size() && i < kMaxKeys; ++i) {
        auto key = parse_key_text(texts[i], slot_size);
        if (const Stop* stop = stop_of(key))
            return *stop;
        keys.push_back(std::get<SortKey>(key));
    }
    return keys;
}

} // namespace tarv::recseq
